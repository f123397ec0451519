#include "io/text_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "special_places.h"
#include "util/ansi_code_page.h"
#include "util/text.h"

namespace dimline {
namespace {

using Lines = std::vector<std::u16string>;

struct Read {
  bool ok = false;
  TextEncoding encoding = TextEncoding::Ansi;
  Lines lines;
  std::vector<bool> asBytes;  // which lines came as their bytes
};

// A file of these bytes, which gives at most `maxRead` bytes a read.
struct FakeFile {
  std::string_view bytes;
  size_t maxRead = 7;
  std::optional<size_t> operator()(size_t offset, char* to, size_t n) const {
    if (offset >= bytes.size()) return 0;
    n = std::min({n, bytes.size() - offset, maxRead});
    std::copy_n(bytes.data() + offset, n, to);
    return n;
  }
};

Read ReadLines(TextLines& reader, bool opened) {
  Read out;
  out.ok = opened;
  if (!out.ok) return out;
  out.encoding = reader.Encoding();
  TextLines::Line line;
  while (reader.Next(line)) {
    std::u16string text;
    if (line.isBytes) {
      for (char c : line.bytes) {
        EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "a line with a high byte came as bytes";
        text += UnitOf(c);
      }
    } else {
      text = line.text;
    }
    out.lines.push_back(text);
    out.asBytes.push_back(line.isBytes);
  }
  EXPECT_GE(reader.LineCountBound(), out.lines.size());
  return out;
}

// The bytes read as a file in pieces of about `pieceBytes`.
Read ReadInPieces(std::string_view bytes, size_t pieceBytes) {
  TextLines reader;
  const ReadBytesAt read = FakeFile{bytes, pieceBytes / 2 + 1};
  return ReadLines(reader, reader.Open(read, bytes.size(), pieceBytes));
}

// The bytes read whole; read in pieces of several sizes, from a few bytes to more than they hold,
// they must give the same.
Read ReadAll(std::string_view bytes) {
  TextLines reader;
  Read out = ReadLines(reader, reader.Open(bytes));
  size_t previous = 0;
  for (size_t pieceBytes : {4, 5, 16, 1000, 65536}) {
    if (previous > bytes.size()) break;
    previous = pieceBytes;
    if (bytes.size() / pieceBytes > 2000) continue;
    const Read inPieces = ReadInPieces(bytes, pieceBytes);
    EXPECT_EQ(inPieces.ok, out.ok) << "pieces of " << pieceBytes;
    EXPECT_EQ(inPieces.encoding, out.encoding) << "pieces of " << pieceBytes;
    EXPECT_EQ(inPieces.lines, out.lines) << "pieces of " << pieceBytes;
    EXPECT_EQ(inPieces.asBytes, out.asBytes) << "pieces of " << pieceBytes;
  }
  return out;
}

std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    const char hi = static_cast<char>(c >> 8);
    const char lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

// The line ends are the same in every encoding: CR LF, CR or LF, and no empty last line after a
// final line end.
TEST(TextLinesTest, EndsLinesAtCrLfCrOrLfInEveryEncoding) {
  struct {
    std::u16string_view text;
    Lines expected;
  } cases[] = {
      {u"", {}},
      {u"a", {u"a"}},
      {u"a\r\n", {u"a"}},
      {u"a\r\nb", {u"a", u"b"}},
      {u"a\rb\nc\r\n\r\nd", {u"a", u"b", u"c", u"", u"d"}},
      {u"\n", {u""}},
      {u"\n\n", {u"", u""}},
      {u"\r\r\n", {u"", u""}},
      {u"\r\r\n\n", {u"", u"", u""}},
      {u"a\n\r", {u"a", u""}},
      {u"a\n\rb", {u"a", u"", u"b"}},
      {u"a\r\n\r\n", {u"a", u""}},
      {u" x \t", {u" x \t"}},
      {u"0123456789abcdef\r0123456789abcdef\n0123456789abcdef\r\n",
       {u"0123456789abcdef", u"0123456789abcdef", u"0123456789abcdef"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.text.size() << " units, " << c.expected.size() << " lines");
    const std::string ascii(c.text.begin(), c.text.end());
    const std::string encodings[] = {ascii, "\xEF\xBB\xBF" + ascii, Utf16Bytes(c.text, false),
                                     Utf16Bytes(c.text, true)};
    for (const std::string& bytes : encodings) {
      const Read read = ReadAll(bytes);
      ASSERT_TRUE(read.ok);
      EXPECT_EQ(read.lines, c.expected);
    }
  }
}

// A line comes as its bytes exactly when they are all below 0x80 in a byte encoding; a UTF-16
// file always gives UTF-16 lines.
TEST(TextLinesTest, HandsOutPlainLinesAsTheirBytes) {
  if (!test::AnsiIsCp932()) GTEST_SKIP() << test::kNotCp932;
  struct {
    std::string bytes;
    TextEncoding encoding;
    Lines expected;
    std::vector<bool> asBytes;
  } cases[] = {
      {"ab\r\n\x82\xA0\r\ncd", TextEncoding::Ansi, {u"ab", u"あ", u"cd"}, {true, false, true}},
      {"\x95\x5C\r\n\x95\x5C", TextEncoding::Ansi, {u"表", u"表"}, {false, false}},
      {"\x82\xA0 ok\r\n", TextEncoding::Ansi, {u"あ ok"}, {false}},
      {"\xEF\xBB\xBF\xE3\x81\x82\r\nascii\r\n",
       TextEncoding::Utf8,
       {u"あ", u"ascii"},
       {false, true}},
      {"\xEF\xBB\xBF\xEF\xBB\xBFx", TextEncoding::Utf8, {u"\uFEFFx"}, {false}},
      {std::string("\xFF\xFE"
                   "a\0\r\0\n\0b\0",
                   10),
       TextEncoding::Utf16LE,
       {u"a", u"b"},
       {false, false}},
      {std::string("\xFE\xFF\xD8\x00", 4), TextEncoding::Utf16BE, {u"\xD800"}, {false}},
      {"lyn\x95\xC7 \x90\x63\r\nch 0 0 1 0 \"\x90\xA1\x96\x40\r\n",
       TextEncoding::Ansi,
       {u"lyn壁 芯", u"ch 0 0 1 0 \"寸法"},
       {false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const Read read = ReadAll(c.bytes);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.encoding, c.encoding);
    EXPECT_EQ(read.lines, c.expected);
    EXPECT_EQ(read.asBytes, c.asBytes);
  }
}

// The lines with high bytes come out alike whether their decoded text was kept while the file
// was checked or, once much was kept, is decoded again; a second Open forgets what the first kept.
TEST(TextLinesTest, LinesWithHighBytesReadAlikeBeforeAndAfterTheKeptTextIsFull) {
  if (!test::AnsiIsCp932()) GTEST_SKIP() << test::kNotCp932;
  constexpr size_t kLines = (size_t{1} << 18) / 2 * 3 + 60;  // more lines to keep than are kept
  std::string bytes;
  for (size_t i = 0; i < kLines; ++i) {
    bytes += i % 3 == 0 ? "plain\r\n" : "x\x82\xA0 y\x95\x5C\r\n";
  }
  TextLines reader;
  ASSERT_TRUE(reader.Open("\x82\xA2\r\n\x82\xA4"));  // kept tails of another file
  const Read read = ReadAll(bytes);
  ASSERT_TRUE(read.ok);
  ASSERT_EQ(read.lines.size(), kLines);
  for (size_t i = 0; i < kLines; ++i) {
    ASSERT_EQ(read.lines[i], i % 3 == 0 ? u"plain" : u"xあ y表") << "line " << i;
  }
  ASSERT_TRUE(reader.Open("a\x82\xA0\r\nb"));
  std::u16string_view line;
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line, u"aあ");
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line, u"b");
  EXPECT_FALSE(reader.Next(line));
}

// The text ends at its first NUL; the bytes after it are neither read nor checked.
TEST(TextLinesTest, NulEndsTheTextBeforeAnyCheck) {
  if (!test::AnsiIsCp932()) GTEST_SKIP() << test::kNotCp932;
  struct {
    std::string bytes;
    Lines expected;
  } cases[] = {
      {std::string("x\0y\r\nz", 7), {u"x"}},
      {std::string("\0", 1), {}},
      {std::string("a\0\r\n\x81\x20", 6), {u"a"}},
      {std::string("\xEF\xBB\xBF"
                   "a\0b\r\n\xFF",
                   10),
       {u"a"}},
      {std::string("0 0 1 1\r\n2 2\0"
                   "3 3\rzz\xEE 4\r\n",
                   25),
       {u"0 0 1 1", u"2 2"}},
      {std::string("\xFF\xFE"
                   "a\0\0\0\x00\xDC",
                   8),
       {u"a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const Read read = ReadAll(c.bytes);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.lines, c.expected);
  }
}

// The bytes are looked at a block at a time: a NUL, or a byte the encoding rejects, counts at
// every place of a long text.
TEST(TextLinesTest, NulAndRejectedByteCountAtEveryPlace) {
  if (!test::AnsiIsCp932()) GTEST_SKIP() << test::kNotCp932;
  std::string plain;
  for (int i = 0; i < 10; ++i) plain += "-12.5 3 45.25 6\r\n";
  for (size_t at = 0; at < plain.size(); ++at) {
    SCOPED_TRACE(at);
    std::string withNul = plain;
    withNul[at] = '\0';
    const Read read = ReadAll(withNul);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.lines, ReadAll(plain.substr(0, at)).lines);
    std::string rejected = plain;
    rejected.insert(at, "\x81\x20");
    EXPECT_FALSE(TextLines().Open(rejected));
  }
}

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
TEST(TextLinesTest, ReadingStopsAtTheFirstNulOfALongLine) {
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
    const ReadBytesAt read = CountingFile{c.bytes, &asked};
    TextLines lines;
    ASSERT_TRUE(lines.Open(read, c.bytes.size(), 16));
    std::vector<std::u16string> got;
    for (std::u16string_view line; lines.Next(line);) got.emplace_back(line);
    EXPECT_EQ(got, c.lines);
    EXPECT_LT(asked, 256u);
  }
}

// A byte the encoding rejects anywhere before the NUL fails the whole file, whether it comes
// first or after many plain lines.
// A rejected byte anywhere gives no lines, and the reader names the line that holds it, counted
// from 1 whether the file is read whole or in pieces of any size.
TEST(TextLinesTest, RejectedByteAnywhereGivesNoLinesAndNamesItsLine) {
  if (!test::AnsiIsCp932()) GTEST_SKIP() << test::kNotCp932;
  std::string late;
  for (int i = 0; i < 10000; ++i) late += "0 0 1 1\r\n";
  late += "\x81\x20\r\n";
  const struct {
    std::string bytes;
    size_t line;
  } cases[] = {
      {"ok\r\n\x81", 2},
      {"\x81\r\n", 1},
      {"\x81\n", 1},
      {"zz\xEE 4", 1},
      {"\xEE\x20", 1},
      {"a\rb\n\r\nc\r\x81", 5},
      {"\xEF\xBB\xBF\xE3\x81\r\n", 1},
      {"\xEF\xBB\xBF\xE3\x81", 1},
      {"\xEF\xBB\xBF\xC0\x80", 1},
      {"\xEF\xBB\xBF"
       "a\r\n\r\n\xED\xA0\x80",
       3},
      {"\xFF\xFE"
       "a",
       1},
      {late, 10001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 40)));
    TextLines reader;
    EXPECT_FALSE(reader.Open(c.bytes));
    EXPECT_EQ(reader.RejectedLine(), c.line);
    TextLines::Line line;
    EXPECT_FALSE(reader.Next(line));
    const ReadBytesAt read = FakeFile{c.bytes};
    for (size_t pieceBytes : {4, 16, 1000}) {
      EXPECT_FALSE(reader.Open(read, c.bytes.size(), pieceBytes));
      EXPECT_EQ(reader.RejectedLine(), c.line) << "pieces of " << pieceBytes;
      EXPECT_FALSE(reader.Next(line));
    }
  }
}

// A file read in pieces gives the bytes it held when opened: one that shrinks ends early, one that
// grows is read up to its first size. A failed read fails the check, or ends the lines when the
// pieces are read again.
TEST(TextLinesTest, ReadsAFileInPiecesUpToItsSizeWhenOpened) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  struct {
    const char* name;
    size_t size;    // the size when opened
    size_t failAt;  // the read that fails, counted from 1; 0 for none
    bool opens;
    size_t lines;
  } cases[] = {
      {"whole", text.size(), 0, true, 40},
      {"shrunk", text.size() + 100, 0, true, 40},
      {"grown", 83, 0, true, 11},  // "line 10" cut after "lin"
      {"first read fails", text.size(), 1, false, 0},
      {"later read fails", text.size(), 20, false, 0},
      {"read again fails", text.size(), 1000, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    size_t reads = 0;
    bool again = false;  // the pieces are read again from the start
    const ReadBytesAt read = [&](size_t offset, char* to, size_t n) -> std::optional<size_t> {
      again = again || (offset == 0 && reads > 0);
      if (++reads == c.failAt || (c.failAt == 1000 && again)) return std::nullopt;
      return FakeFile{text}(offset, to, n);
    };
    TextLines reader;
    ASSERT_EQ(reader.Open(read, c.size, 32), c.opens);
    const Read lines = ReadLines(reader, c.opens);
    EXPECT_EQ(lines.lines.size(), c.lines);
    if (c.lines > 0) {
      EXPECT_EQ(lines.lines[0], u"line 0");
      EXPECT_EQ(lines.lines[c.lines - 1], c.lines == 11 ? u"lin" : u"line 39");
    }
  }
}

// The lines of a text split one unit at a time: the text ends at its first NUL and its lines at
// CR LF, CR or LF; a line comes as bytes when all its units are below 0x80.
Read PlainSplit(std::u16string_view text) {
  Read out;
  out.ok = true;
  text = text.substr(0, text.find(u'\0'));
  std::u16string line;
  bool plain = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      out.lines.push_back(line);
      out.asBytes.push_back(plain);
      line.clear();
      plain = true;
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      continue;
    }
    line += c;
    plain = plain && c < 0x80;
  }
  if (!line.empty()) {
    out.lines.push_back(line);
    out.asBytes.push_back(plain);
  }
  return out;
}

// The scans look at many bytes at once: a line end, a high byte or a NUL at every place, alone or
// with another right after it or at the end of the line, gives the lines of a plain split. The
// line of up to 40 units comes three times after a plain run of 0, 13 or 70 bytes, so the places
// meet many offsets within the scans' blocks.
TEST(TextLinesTest, MatchesAPlainSplitWhereverALineEndHighByteOrNulLies) {
  if (!test::AnsiIsCp932()) GTEST_SKIP() << test::kNotCp932;
  struct {
    std::string_view mark;
    std::string_view a;  // the bytes of あ
  } encodings[] = {{"", "\x82\xA0"}, {"\xEF\xBB\xBF", "\xE3\x81\x82"}};
  const char16_t specials[] = {u'\r', u'\n', u'あ', u'\0'};
  const char16_t seconds[] = {u'\r', u'\n', u'あ', u'\0', u'x'};
  const std::u16string_view fill = u"-1.25 x 4e3  7\t8 ab";
  const size_t leads[] = {0, 13, 70};
  size_t texts = 0;
  test::ForEachSpecialPlace(
      [fill](size_t) { return fill; }, specials, seconds,
      [&](const std::u16string& line, const test::SpecialPlace& at) {
        const size_t lead = leads[(at.len + at.p + at.s) % std::size(leads)];
        std::u16string text;
        for (size_t k = 0; k < lead; ++k) text += fill[k % fill.size()];
        text += line + line + line;
        const Read expected = PlainSplit(text);
        for (const auto& e : encodings) {
          std::string bytes(e.mark);
          for (char16_t c : text) bytes += c == u'あ' ? e.a : std::string(1, char(c));
          const Read read = ReadAll(bytes);
          ++texts;
          if (!read.ok || read.lines != expected.lines || read.asBytes != expected.asBytes) {
            ADD_FAILURE() << "length " << at.len << ", " << int(at.a) << " at " << at.p << ", "
                          << int(at.b) << " at " << at.q << ", lead " << lead << ": "
                          << testing::PrintToString(bytes);
            return false;
          }
        }
        return true;
      });
  EXPECT_GT(texts, 10000u);
}

}  // namespace
}  // namespace dimline
