#include "io/large_pages.h"

#include <algorithm>

#include "io/tricks.h"

namespace dimline {

size_t LargeBlockBytes(size_t bytes) {
  if (!kLargePages || bytes < kLargePageBytes / 2) return 0;
  return (bytes + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
}

size_t LargeGrowthRoom(size_t capacity, size_t wanted, size_t elementBytes) {
  const size_t pageElements = kLargePageBytes / elementBytes;
  if (!kLargePages || wanted <= capacity || capacity >= pageElements) return 0;
  return std::max(wanted, pageElements);
}

}  // namespace dimline
