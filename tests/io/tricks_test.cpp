#include "io/tricks.h"

#include <gtest/gtest.h>

#include "io/large_pages.h"

namespace dimline {
namespace {

#if defined(DIMLINE_PLAIN)
constexpr bool kPortable = true;
#else
constexpr bool kPortable = false;
#endif

// The portable build runs every plain twin: no trick on SSE2 registers or on words, no decoded
// tails kept, and the allocator of large arrays takes ordinary blocks only. Every other build
// takes large pages for large blocks.
TEST(TricksTest, ThePortableBuildLeavesEveryTrickOut) {
  const size_t block = LargeBlockBytes(4 * kLargePageBytes);
  const size_t room = LargeGrowthRoom(1000, 2000, 8);
  if (kPortable) {
    EXPECT_FALSE(kSse2Tricks);
    EXPECT_FALSE(kWordTricks);
    EXPECT_FALSE(kKeepDecodedTails);
    EXPECT_FALSE(kLargePages);
    EXPECT_EQ(block, 0u) << "an ordinary block";
    EXPECT_EQ(room, 0u) << "the array grows as it would anyway";
  } else {
    EXPECT_TRUE(kLargePages);
    EXPECT_EQ(block, 4 * kLargePageBytes);
    EXPECT_EQ(room, kLargePageBytes / 8);
  }
}

}  // namespace
}  // namespace dimline
