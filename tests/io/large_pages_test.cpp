#include "io/large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "io/tricks.h"

namespace dimline {
namespace {

// Where large pages are built; the portable build takes an ordinary block for every size.
TEST(LargePagesTest, BlocksFromHalfALargePageAreWholeLargePages) {
  if constexpr (!kLargePages) GTEST_SKIP() << "large pages are not built";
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
    EXPECT_EQ(LargeBlockBytes(c.bytes), c.large);
  }
}

// An array that outgrows its first block takes a whole large page at once, once.
TEST(LargePagesTest, AnArrayOutgrowingASmallBlockTakesAWholeLargePage) {
  if constexpr (!kLargePages) GTEST_SKIP() << "large pages are not built";
  const size_t page = kLargePageBytes / 8;  // elements of 8 bytes in a large page
  const struct {
    size_t capacity;
    size_t wanted;
    size_t room;
  } cases[] = {
      {0, 1000, page},        {1000, 2000, page},
      {1000, 1000, 0},        {page - 1, page + 5, page + 5},
      {page, page + 1000, 0}, {10, 3 * page, 3 * page},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.capacity << " to " << c.wanted);
    EXPECT_EQ(LargeGrowthRoom(c.capacity, c.wanted, 8), c.room);
  }
}

// An array that grows through the threshold moves its elements between ordinary and large
// blocks and gives each back the way it was taken (the sanitizer build checks the pairing).
TEST(LargePagesTest, AnArrayKeepsItsElementsWhileGrowingThroughTheThreshold) {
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
}  // namespace dimline
