#include "io/line_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace dimline {
namespace {

using Lines = std::vector<std::u16string>;

Lines AllLines(const LineBuffer& b) {
  Lines lines;
  for (size_t i = 0; i < b.size(); ++i) lines.push_back(b[i]);
  return lines;
}

// What goes in as one line comes out as that line, with its control characters blanked, and
// marked plain exactly when every unit is below 0x80.
TEST(LineBuffer, KeepsEachLineBlanksControlsAndTellsPlainFromOther) {
  const struct {
    std::u16string in;
    std::u16string out;
    bool isAscii;
  } cases[] = {
      {u"", u"", true},
      {u"-29065.7931047361 59091.1363599042", u"-29065.7931047361 59091.1363599042", true},
      {u"a\r\nhd\rb\nc", u"a  hd b c", true},
      {std::u16string(u"x\0y\t\x7F\x1F", 6), u"x y   ", true},
      {u"\x7E\x80", u"\x7E\x80", false},
      {u"ch 0 0 1 0 \"寸法\n", u"ch 0 0 1 0 \"寸法 ", false},
      {u"\U0001F600", u"\U0001F600", false},
      {u"\xD800", u"\xD800", false},
      {u"a\xDC00\xD800", u"a\xDC00\xD800", false},
      {u"\xD83D\xDE00\xD83D", u"\xD83D\xDE00\xD83D", false},
      {u"\u00E9\u07FF\u0800\uFFFF\x01", u"\u00E9\u07FF\u0800\uFFFF ", false},
      {u"", u"", true},
  };
  for (bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "written in place" : "appended");
    LineBuffer b;
    for (const auto& c : cases) {
      if (inPlace) {
        b.Close(WriteUnits(b.Room(c.in.size() * kMaxBytesPerUnit), c.in));
      } else {
        b.Append(c.in);
      }
    }
    ASSERT_EQ(b.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(b[i], cases[i].out);
      EXPECT_EQ(b.IsAscii(i), cases[i].isAscii);
    }
  }
}

// A control character is blanked wherever it stands, and a unit above ASCII is noticed wherever
// it stands, in lines of every length.
TEST(LineBuffer, FindsControlsAndWideUnitsAtEveryPlace) {
  LineBuffer b;
  std::vector<std::pair<std::u16string, bool>> expected;
  for (size_t length = 1; length <= 27; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (char16_t c : {u'\x01', u'\x1F', u'\x7F', u'\x80', u'表'}) {
        std::u16string line(length, u'7');
        line[at] = c;
        b.Append(line);
        const bool isControl = c < 0x20 || c == 0x7F;
        if (isControl) line[at] = u' ';
        expected.emplace_back(line, isControl);
      }
    }
  }
  ASSERT_EQ(b.written(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(b[i], expected[i].first);
    ASSERT_EQ(b.IsAscii(i), expected[i].second);
  }
}

// A run of plain lines is the bytes of the file: each line and its CR LF, nothing else, also
// after lines that are not plain.
TEST(LineBuffer, RunsAreTheLinesWithTheirLineEnds) {
  LineBuffer b;
  for (std::u16string_view line : {u"lg0", u"", u"ch 0 0 1 0 \"寸", u"1 2\t3 4", u"x"})
    b.Append(line);
  EXPECT_EQ(b.Run(0, 2), "lg0\r\n\r\n");
  EXPECT_EQ(b.Run(3, 5), "1 2 3 4\r\nx\r\n");
  EXPECT_EQ(b.Run(4, 4), "");
  EXPECT_EQ(b.Run(0, 5).size(), 3 + 0 + 15 + 7 + 1 + 5 * 2u);
  char* w = b.Room(8);
  std::memcpy(w, "ci 1 -2", 7);
  b.ClosePlain(w + 7);
  EXPECT_EQ(b[5], u"ci 1 -2");
  EXPECT_TRUE(b.IsAscii(5));
  EXPECT_EQ(b.Run(4, 6), "x\r\nci 1 -2\r\n");
}

// Lines keep their text while the buffer grows under them many times over, also a line that is
// larger than everything before it and one copied from the buffer itself.
TEST(LineBuffer, LinesSurviveGrowth) {
  LineBuffer b;
  Lines expected;
  for (int i = 0; i < 20000; ++i) {
    std::u16string line =
        std::u16string(static_cast<size_t>(i % 53), static_cast<char16_t>(u'0' + i % 10)) +
        (i % 11 == 0 ? u"表" : u"");
    if (i == 7000) line = std::u16string(300000, u'x');
    b.Append(line);
    expected.push_back(line);
    if (i % 1000 == 999) {
      b.Append(b[b.written() - 2]);
      expected.push_back(expected[expected.size() - 2]);
    }
  }
  EXPECT_EQ(AllLines(b), expected);
  LineBuffer own;
  own.Append(std::u16string(4000, u'a'));
  own.Append(own[0]);
  EXPECT_EQ(own[1], std::u16string(4000, u'a'));
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(b.IsAscii(i), expected[i].find(u'表') == std::u16string::npos);
  }
}

// Room made ahead reads as empty lines, and the next line written takes the first of them; a
// smaller size drops the lines past it, whose room the next lines reuse.
TEST(LineBuffer, ResizeMakesEmptyLinesThatWritingFillsInOrder) {
  LineBuffer b;
  b.Append(u"one");
  b.resize(1000);
  EXPECT_EQ(b.size(), 1000u);
  EXPECT_EQ(b.written(), 1u);
  EXPECT_EQ(b[999], u"");
  EXPECT_EQ(b[5000], u"") << "past the end";
  b.Append(u"two");
  EXPECT_EQ(b.size(), 1000u);
  EXPECT_EQ(b[1], u"two");
  EXPECT_EQ(b[2], u"");

  b.resize(1);
  EXPECT_EQ(AllLines(b), Lines{u"one"});
  b.Append(u"表");
  EXPECT_EQ(AllLines(b), (Lines{u"one", u"表"}));
  EXPECT_FALSE(b.IsAscii(1));

  b.clear();
  EXPECT_TRUE(b.empty());
  b.Append(u"x");
  EXPECT_EQ(AllLines(b), Lines{u"x"});
  b.Release();
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b[0], u"");
}

TEST(LineBuffer, MovingHandsTheLinesOver) {
  LineBuffer a;
  a.Append(u"kept");
  LineBuffer b(std::move(a));
  EXPECT_EQ(AllLines(b), Lines{u"kept"});
  a = std::move(b);
  EXPECT_EQ(AllLines(a), Lines{u"kept"});
  a.Append(u"more");
  EXPECT_EQ(AllLines(a), (Lines{u"kept", u"more"}));
}

}  // namespace
}  // namespace dimline
