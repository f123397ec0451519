// How the arrays of the read entities (EntityArray, host/jg_data.h), which a large selection fills
// with millions of records, grow: an array's size() is always its count, and its room grows by
// blocks of 1000 records, in large pages once they are large (io/large_pages.h). The library's
// own, kept out of the installed headers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/large_pages.h"

namespace dimline::detail {

// Makes `records` hold its first `count` - 1 elements with room for at least one more: the room
// is `count` rounded up to a multiple of 1000, and at least twice the room held, so that the
// records are copied few times however many come. Once a block, so kept out of the way of the
// storing that runs for every record. An array that outgrows its room past the first block takes
// the room its allocator deems worth taking at once. Throws, leaving the records as they were,
// when the memory is refused.
template <class Array>
[[gnu::noinline, gnu::cold]] void GrowToBlock(Array& records, size_t count) {
  const size_t block = (count + 999) / 1000 * 1000;
  if (records.capacity() < count) {
    size_t room = std::max(block, 2 * records.capacity());
    if (block > 1000)
      room = std::max(room, Array::allocator_type::GrowthRoom(records.capacity(), block));
    records.reserve(room);
  }
  records.resize(count - 1);
}

// Appends a cleared record, its room grown as GrowToBlock grows it when `count`, the records
// held, leaves no room or differs from the array's size; returns the new record. Throws, with
// nothing stored, when the memory is refused.
template <class Array>
typename Array::value_type& AppendRecord(Array& records, int32_t count) {
  const auto n = static_cast<size_t>(count);
  if (records.size() != n || n == records.capacity()) [[unlikely]] {
    GrowToBlock(records, n + 1);
  }
  return records.emplace_back();
}

}  // namespace dimline::detail
