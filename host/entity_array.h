// The arrays of the read entities, which a large selection fills with millions of records, and
// how they grow: by blocks of 1000 records, in large pages once they are large
// (io/large_pages.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/large_pages.h"

namespace dimline {

template <class Record>
using EntityArray = std::vector<Record, LargePageAllocator<Record>>;

// Grows an array to `count` rounded up to a multiple of 1000: once a block, so kept out of the
// way of the storing that runs for every record. An array that outgrows its room past the first
// block takes the room its allocator deems worth taking at once.
template <class Array>
[[gnu::noinline, gnu::cold]] void GrowToBlock(Array& records, int32_t count) {
  const size_t size = (static_cast<size_t>(count) + 999) / 1000 * 1000;
  if (size > 1000) {
    const size_t room = Array::allocator_type::GrowthRoom(records.capacity(), size);
    if (room != 0) records.reserve(room);
  }
  records.resize(size);
}

}  // namespace dimline
