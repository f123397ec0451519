/*
 * Compares two ways of decoding the same bytes: TempTextLines, which hands out one line per call,
 * and DecodeTextBytes, which returns the whole text. ReadLines drains a reader into a plain value,
 * so acceptance, encoding and lines can be checked side by side over a table of inputs. Two more
 * tests use literal results, which would also expose an error common to both decoders.
 */
#include "host/temp_text_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "util/files.h"

namespace dimline {
namespace {

struct Lines {
  bool ok = false;
  TextEncoding encoding = TextEncoding::Ansi;
  std::vector<std::u16string> lines;
};

// Open must succeed before Encoding and Next are used, so a refused input returns with ok false
// and the other fields at their defaults.
Lines ReadLines(std::string_view bytes) {
  Lines out;
  TempTextLines reader;
  out.ok = reader.Open(bytes);
  if (!out.ok) return out;
  out.encoding = reader.Encoding();
  // Next only sets a view; emplace_back copies the text, so the lines outlive the local reader.
  std::u16string_view line;
  while (reader.Next(line)) out.lines.emplace_back(line);
  return out;
}

// The line reader must give exactly what decoding the whole file gives.
void ExpectSameAsWholeDecoding(std::string_view bytes) {
  const std::optional<TextFile> whole = DecodeTextBytes(bytes);
  const Lines lines = ReadLines(bytes);
  ASSERT_EQ(lines.ok, whole.has_value());
  if (!whole) return;
  EXPECT_EQ(lines.encoding, whole->encoding);
  EXPECT_EQ(lines.lines, whole->lines);
}

TEST(TempTextLinesTest, MatchesWholeFileDecoding) {
  // Entries built with an explicit length contain zero bytes, at which construction from a plain
  // literal would stop.
  const std::string cases[] = {
      "",
      "\xEF\xBB\xBF",
      "a",
      "a\r\nb",
      "a\rb\nc\r\n",
      "a\n\n",
      "a\r\n\r\n",
      "\r",
      "\n\r",
      "\r\r\n\n",
      std::string("x\0y\r\nz", 7),
      std::string("\0", 1),
      "ok\r\n\x81",
      "\x81\r\n",
      "\x81\n",
      "\x82\xA0 ok\r\n",
      "\x95\x5C\r\n\x95\x5C",
      std::string("a\0\r\n\x81\x20", 6),
      std::string("a\0\r\n\x82\xA0", 6),
      "0123456789abcdef\r0123456789abcdef\n0123456789abcdef\r\n",
      "0123456\r89abcdef01234567\r\n\x82\xA0\x82\xA2\x82\xA4 long line of text\r\n12345678",
      "\x80",
      "\xA0\xDF",
      "\xFD\xFE\xFF",
      "\xEF\xBB\xBF\xE3\x81\x82\r\nascii\r\n",
      "\xEF\xBB\xBF\xE3\x81\r\n",
      "\xEF\xBB\xBF\xE3\x81",
      "\xEF\xBB\xBF\xC0\x80",
      "\xEF\xBB\xBF\xED\xA0\x80",
      "\xEF\xBB\xBF\xF0\x9F\x98\x80\r\n",
      std::string("\xEF\xBB\xBF" "a\0b\r\n\xFF", 10),
      "\xFF\xFE" "a\0\r\0\n\0b\0",
      "\xFE\xFF\0a\0\r\0\n\0b",
      "\xFF\xFE" "a",
      "\xFF\xFE",
      "\xFE\xFF\xD8\x00",
      "\xEF\xBB",
      std::string("0 0 1 1\r\n2 2\0" "3 3\rb\rbzz\xEE 4 5 5\r\n", 31),
      "zz\xEE 4",
      "\xEE\x20",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    ExpectSameAsWholeDecoding(bytes);
  }
}

TEST(TempTextLinesTest, ReadsTheEncodedFixturesAlike) {
  const Lines cp932 = ReadLines(
      "lyn\x95\xC7 \x90\x63\r\n"
      "ch 0 0 1 0 \"\x90\xA1\x96\x40\r\n");
  ASSERT_TRUE(cp932.ok);
  EXPECT_EQ(cp932.encoding, TextEncoding::Ansi);
  EXPECT_EQ(cp932.lines, (std::vector<std::u16string>{u"lyn壁 芯", u"ch 0 0 1 0 \"寸法"}));
  const Lines utf8 = ReadLines("\xEF\xBB\xBF\xE5\xA3\x81\r\n");
  ASSERT_TRUE(utf8.ok);
  EXPECT_EQ(utf8.encoding, TextEncoding::Utf8);
  EXPECT_EQ(utf8.lines, (std::vector<std::u16string>{u"壁"}));
}

// A byte the code page rejects fails the whole read, even after the lines already seen.
TEST(TempTextLinesTest, RejectedByteLateInTheFileGivesNoLines) {
  std::string bytes;
  // 10000 lines of 9 bytes put 90000 good bytes before the bad pair. Open itself must refuse, so
  // the check reaches the end before a first line is handed out.
  for (int i = 0; i < 10000; ++i) bytes += "0 0 1 1\r\n";
  bytes += "\x81\x20\r\n";
  TempTextLines reader;
  EXPECT_FALSE(reader.Open(bytes));
}

}  // namespace
}  // namespace dimline
