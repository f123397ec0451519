#include <windows.h>

#include <string>

#include "util/file_system.h"

namespace dimline {
namespace {

const wchar_t* Wide(const std::u16string& path) {
  return reinterpret_cast<const wchar_t*>(path.c_str());
}

// Closes the handle on every path out.
class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    if (!valid()) return true;
    const BOOL ok = CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
    return ok != 0;
  }

 private:
  HANDLE h_;
};

}  // namespace

bool IsRegularFile(const std::u16string& path) {
  const DWORD attr = GetFileAttributesW(Wide(path));
  return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DeleteRegularFile(const std::u16string& path) { return DeleteFileW(Wide(path)) != 0; }

bool ReadFileBytes(const std::u16string& path,
                   const std::function<void(std::string_view bytes)>& use) {
  Handle h(CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) return false;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(h.get(), &size) || size.QuadPart < 0) return false;
  std::string bytes;
  bytes.resize(static_cast<size_t>(size.QuadPart));
  size_t got = 0;
  for (;;) {
    if (got == bytes.size()) bytes.resize(bytes.size() + 65536);
    const size_t want = bytes.size() - got;
    const DWORD chunk = want > 0x40000000u ? 0x40000000u : static_cast<DWORD>(want);
    DWORD n = 0;
    if (!ReadFile(h.get(), bytes.data() + got, chunk, &n, nullptr)) return false;
    if (n == 0) break;
    got += n;
  }
  use(std::string_view(bytes.data(), got));
  return true;
}

bool ReplaceFileBytes(const std::u16string& path, std::string_view bytes) {
  return ReplaceFileWith(path, [bytes](const PieceWriter& write) { return write(bytes); });
}

bool ReplaceFileWith(const std::u16string& path,
                     const std::function<bool(const PieceWriter& write)>& produce) {
  const DWORD attr = GetFileAttributesW(Wide(path));
  if (attr != INVALID_FILE_ATTRIBUTES &&
      (attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    return false;
  }

  static unsigned counter = 0;
  std::u16string temp;
  HANDLE raw = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && raw == INVALID_HANDLE_VALUE; ++attempt) {
    temp = path + u".tmp";
    for (char c : std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++)) {
      temp += static_cast<char16_t>(c);
    }
    raw = CreateFileW(Wide(temp), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                      nullptr);
    if (raw == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (raw == INVALID_HANDLE_VALUE) return false;
  Handle h(raw);
  bool ok = produce([&h](std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const size_t left = bytes.size() - done;
      const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
      DWORD n = 0;
      if (WriteFile(h.get(), bytes.data() + done, chunk, &n, nullptr) == 0 || n == 0) return false;
      done += n;
    }
    return true;
  });
  if (ok) ok = FlushFileBuffers(h.get()) != 0;
  ok = h.Close() && ok;
  if (ok) {
    ok = MoveFileExW(Wide(temp), Wide(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
         0;
  }
  if (!ok) DeleteFileW(Wide(temp));
  return ok;
}

std::u16string RunningExecutablePath() {
  std::u16string buf(MAX_PATH, u'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(buf.data()),
                                       static_cast<DWORD>(buf.size()));
    if (n == 0) return std::u16string();
    if (n < buf.size()) {
      buf.resize(n);
      return buf;
    }
    buf.resize(buf.size() * 2);
  }
}

}  // namespace dimline
