#include "io/large_pages.h"

namespace dimline::detail {

// Large pages on Windows need a privilege that a user's process does not hold.
void PreferLargePages(const void*, size_t) {}

}  // namespace dimline::detail
