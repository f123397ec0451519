#include "io/large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace dimline::detail {
namespace {

TEST(LargePagesTest, BlocksFromHalfALargePageAreWholeLargePages) {
  constexpr size_t kLargePageBytes = LargePageAllocator<char>::kPageBytes;
  const struct {
    size_t bytes;
    size_t large;
  } cases[] = {
      {0, 0},
      {kLargePageBytes / 2 - 1, 0},
      {kLargePageBytes / 2, kLargePageBytes},
      {kLargePageBytes, kLargePageBytes},
      {kLargePageBytes + 1, 2 * kLargePageBytes},
      {5 * kLargePageBytes - 7, 5 * kLargePageBytes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(LargePageAllocator<char>::BlockBytes(c.bytes), c.large);
  }
}

// An array that grows through the threshold moves its elements between ordinary and large
// blocks and gives each back the way it was taken (the sanitizer build checks the pairing).
TEST(LargePagesTest, AnArrayKeepsItsElementsWhileGrowingThroughTheThreshold) {
  constexpr size_t kLargePageBytes = LargePageAllocator<char>::kPageBytes;
  std::vector<uint32_t, LargePageAllocator<uint32_t>> values;
  const size_t count = 3 * kLargePageBytes / sizeof(uint32_t);
  for (size_t i = 0; i < count; ++i) values.push_back(static_cast<uint32_t>(i * 2654435761u));
  for (size_t i = 0; i < count; i += 4099) {
    ASSERT_EQ(values[i], static_cast<uint32_t>(i * 2654435761u)) << i;
  }
  values.resize(10);
  values.shrink_to_fit();
  EXPECT_EQ(values[9], static_cast<uint32_t>(9 * 2654435761u));
  EXPECT_THROW(values.reserve(values.max_size() + 1), std::length_error);
}

}  // namespace
}  // namespace dimline::detail
