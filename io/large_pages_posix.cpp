#include <sys/mman.h>

#include <cstdint>

#include "io/large_pages.h"

namespace dimline {

// Only the whole 2 MiB blocks inside the range are marked, so memory beside it keeps its pages.
void PreferLargePages(const void* data, size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kLarge = kLargePageBytes;
  const auto start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = (start + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t last = (start + bytes) & ~(kLarge - 1);
  if (first < last) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace dimline
