// A hint for large blocks of memory that are about to be filled: the system may back them with
// large pages, which spares a fault for every small page. Nothing changes where there is no such
// hint; the memory stays as it was either way.
#pragma once

#include <cstddef>

namespace dimline {

void PreferLargePages(const void* data, size_t bytes);

}  // namespace dimline
