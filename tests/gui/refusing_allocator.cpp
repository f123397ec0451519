// The allocator and the entry of dimline_refusing.exe, the Windows program built once more for
// the dialog's tests to refuse it memory, as tests/alloc refuses the command lines' memory
// natively: every allocation through operator new from the N-th of the program's run on fails,
// N given by the environment variable DIMLINE_REFUSE_FROM (nothing is refused when it is unset or
// 0). The run is counted from the program's own entry, which this target builds under the name
// DimlineProgramMain, so that the C++ runtime's start-up is refused nothing.
#include <windows.h>

#include <cstdlib>
#include <new>

namespace {

long long RefuseFrom() {
  static const long long from = [] {
    wchar_t text[24] = {};
    const DWORD length = GetEnvironmentVariableW(L"DIMLINE_REFUSE_FROM", text, 24);
    if (length == 0 || length >= 24) return 0LL;
    long long value = 0;
    for (DWORD i = 0; i < length; ++i) {
      if (text[i] < L'0' || text[i] > L'9') return 0LL;
      value = value * 10 + (text[i] - L'0');
    }
    return value;
  }();
  return from;
}

bool isArmed = false;
long long allocations = 0;

void* Allocate(size_t n) noexcept {
  const long long from = RefuseFrom();
  if (isArmed && from > 0 && ++allocations >= from) return nullptr;
  return std::malloc(n == 0 ? 1 : n);
}

}  // namespace

#undef wWinMain
int WINAPI DimlineProgramMain(HINSTANCE, HINSTANCE, PWSTR, int);

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
  isArmed = true;
  return DimlineProgramMain(instance, previous, commandLine, show);
}

void* operator new(size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
