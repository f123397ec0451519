#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/text_lines.h"

namespace dimline {
namespace {

// A file read through a counter of the bytes asked for.
struct CountingFile {
  std::string_view bytes;
  size_t* asked;
  std::optional<size_t> operator()(size_t offset, char* to, size_t n) const {
    *asked += n;
    if (offset >= bytes.size()) return 0;
    n = std::min(n, bytes.size() - offset);
    std::copy_n(bytes.data() + offset, n, to);
    return n;
  }
};

// A piece without a line end once grew until it held one, so a NUL near the start of a long file
// without line ends had the whole file read before the text was cut there.
TEST(TextNul, ReadingStopsAtTheFirstNulOfALongLine) {
  struct {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> lines;
  } cases[] = {
      {"NUL first", std::string(1, '\0') + std::string(1 << 16, 'x'), {}},
      {"NUL after a line",
       "ab\n" + std::string("c\0", 2) + std::string(1 << 16, 'x'),
       {u"ab", u"c"}},
      {"UTF-8 mark, then NUL",
       "\xEF\xBB\xBF" + std::string(1, '\0') + std::string(1 << 16, 'y'),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    size_t asked = 0;
    const TextLines::ReadBytesAt read = CountingFile{c.bytes, &asked};
    TextLines lines;
    ASSERT_TRUE(lines.Open(read, c.bytes.size(), 16));
    std::vector<std::u16string> got;
    for (std::u16string_view line; lines.Next(line);) got.emplace_back(line);
    EXPECT_EQ(got, c.lines);
    EXPECT_LT(asked, 256u);
  }
}

}  // namespace
}  // namespace dimline
