#include "util/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "ansi_code_page.h"
#include "io/text_files.h"
#include "test_support.h"
#include "util/encoding.h"
#include "util/file_system.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace dimline {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::u16string>;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

// Names of everything in the folder, to catch temporary files left behind.
std::vector<std::u16string> FolderEntries(const ScratchDir& dir) {
  std::vector<std::u16string> names;
  for (const auto& entry : fs::directory_iterator(dir.Native())) {
    names.push_back(entry.path().filename().u16string());
  }
  return names;
}

void MakeReadOnly(const std::u16string& path) {
  fs::permissions(fs::path(path),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::replace);
}

TEST(DecodeTextBytesTest, ByteOrderMarkSelectsTheEncoding) {
  struct {
    std::string_view bytes;
    TextEncoding encoding;
    Lines expected;
  } cases[] = {
      {"", TextEncoding::Ansi, {}},
      {"hd\r\nlc 1", TextEncoding::Ansi, {u"hd", u"lc 1"}},
      {"\xEF\xBB\xBF", TextEncoding::Utf8, {}},
      {"\xEF\xBB\xBF\xE5\xAF\xB8\r\nb\n", TextEncoding::Utf8, {u"寸", u"b"}},
      {"\xEF\xBB\xBF\xEF\xBB\xBFx", TextEncoding::Utf8, {u"\uFEFFx"}},
      {"\xFF\xFE", TextEncoding::Utf16LE, {}},
      {std::string_view("\xFF\xFE"
                        "a\0\r\0\n\0\xF8\x5B",
                        10),
       TextEncoding::Utf16LE,
       {u"a", u"寸"}},
      {std::string_view("\xFE\xFF\0a\0\r\x5B\xF8\0\r", 10), TextEncoding::Utf16BE, {u"a", u"寸"}},
      {std::string_view("\xFF\xFE\x3D\xD8\x00\xDE", 6), TextEncoding::Utf16LE, {u"\U0001F600"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes");
    auto file = DecodeTextBytes(c.bytes);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->encoding, c.encoding);
    EXPECT_EQ(file->lines, c.expected);
  }
}

TEST(DecodeTextBytesTest, NulEndsTheText) {
  struct {
    std::string_view bytes;
    Lines expected;
  } cases[] = {
      {std::string_view("ab\0cd\r\nef", 9), {u"ab"}},
      {std::string_view("ab\r\n\0cd", 7), {u"ab"}},
      {std::string_view("\0ab", 3), {}},
      {std::string_view("\xEF\xBB\xBF"
                        "a\nb\0c",
                        8),
       {u"a", u"b"}},
      {std::string_view("\xFF\xFE"
                        "a\0\0\0b\0",
                        8),
       {u"a"}},
      {std::string_view("\xFE\xFF\0a\0\n\0\0\0b", 10), {u"a"}},
      // What follows the NUL is not read, so bytes no encoding holds do no harm there.
      {std::string_view("\xEF\xBB\xBF"
                        "a\0\xFF",
                        6),
       {u"a"}},
      {std::string_view("a\r\n\0\x81", 5), {u"a"}},
      {std::string_view("\xFF\xFE"
                        "a\0\0\0\x00\xDC",
                        8),
       {u"a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes");
    auto file = DecodeTextBytes(c.bytes);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->lines, c.expected);
  }
}

TEST(DecodeTextBytesTest, RejectsBytesTheEncodingDoesNotHold) {
  const std::string_view cases[] = {
      "\xEF\xBB\xBF\xE5\xAF",  // truncated UTF-8
      "\xEF\xBB\xBF"
      "a\r\n\xFF",                 // invalid UTF-8
      "\xEF\xBB\xBF\xED\xA0\x80",  // encoded surrogate
      std::string_view("\xFF\xFE"
                       "a\0b",
                       5),                   // odd byte after UTF-16LE
      std::string_view("\xFE\xFF\0a\0", 5),  // odd byte after UTF-16BE
      std::string_view("\xFF\xFE"
                       "a\0\0\0b",
                       7),  // an odd byte counts even after a NUL
  };
  for (std::string_view bytes : cases) {
    SCOPED_TRACE(testing::Message() << bytes.size() << " bytes");
    EXPECT_FALSE(DecodeTextBytes(bytes).has_value());
  }
}

TEST(DecodeTextBytesTest, DecodesCp932WithoutBom) {
  if (!test::AnsiIsCp932()) GTEST_SKIP() << test::kNotCp932;
  auto file = DecodeTextBytes("lnm \x89\xBC\x90\xFC\r\n\x95\x5C\x8E\xA6\rok\n");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->encoding, TextEncoding::Ansi);
  EXPECT_EQ(file->lines, (Lines{u"lnm 仮線", u"表示", u"ok"}));
  EXPECT_FALSE(DecodeTextBytes("ok\r\n\x89").has_value());
  EXPECT_FALSE(DecodeTextBytes("\x81\x20").has_value());
}

// Every byte string decodes or fails without crashing, whatever its mark.
TEST(DecodeTextBytesTest, SurvivesEveryShortByteString) {
  const std::string prefixes[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
  for (const std::string& prefix : prefixes) {
    for (int a = 0; a < 256; ++a) {
      for (int b = 0; b < 256; b += 7) {
        std::string bytes = prefix;
        bytes += static_cast<char>(a);
        bytes += static_cast<char>(b);
        auto file = DecodeTextBytes(bytes);
        if (file) {
          EXPECT_LE(file->lines.size(), 2u);
        }
        bytes.pop_back();
        DecodeTextBytes(bytes);
      }
    }
  }
}

TEST(FileSystemTest, HasFileCountsRegularFilesOnly) {
  ScratchDir dir;
  const std::u16string file = dir.Path(u"a.txt");
  WriteBytes(file, "x");
  fs::create_directory(fs::path(dir.Path(u"sub")));
  EXPECT_TRUE(HasFile(file));
  EXPECT_FALSE(HasFile(dir.Path(u"sub")));
  EXPECT_FALSE(HasFile(dir.Path(u"missing.txt")));
  EXPECT_FALSE(HasFile(u""));
}

TEST(FileSystemTest, RemoveFileReportsEveryRefusalAsFalse) {
  ScratchDir dir;
  const std::u16string file = dir.Path(u"寸法.txt");
  WriteBytes(file, "x");
  EXPECT_TRUE(RemoveFile(file));
  EXPECT_FALSE(HasFile(file));
  EXPECT_FALSE(RemoveFile(file));
  EXPECT_FALSE(RemoveFile(u""));
  EXPECT_FALSE(RemoveFile(u"   "));
  EXPECT_FALSE(RemoveFile(dir.Path(u"no-folder/a.txt")));
  fs::create_directory(fs::path(dir.Path(u"sub")));
  EXPECT_FALSE(RemoveFile(dir.Path(u"sub")));
  EXPECT_TRUE(fs::is_directory(fs::path(dir.Path(u"sub"))));
}

TEST(FileSystemTest, RemoveFileKeepsAReadOnlyFile) {
  ScratchDir dir;
  const std::u16string file = dir.Path(u"kept.txt");
  WriteBytes(file, "x");
  MakeReadOnly(file);
  EXPECT_FALSE(RemoveFile(file));
  EXPECT_TRUE(HasFile(file));
  fs::permissions(fs::path(file), fs::perms::owner_write, fs::perm_options::add);
}

TEST(FileSystemTest, RemoveFileRefusesPathsOf248UnitsOrMore) {
  ScratchDir dir;
  const size_t base = dir.Path(u"").size();
  ASSERT_LT(base + 8, 247u);
  const std::u16string atLimit = dir.Path(std::u16string(248 - base, u'a'));
  ASSERT_EQ(atLimit.size(), 248u);
  WriteBytes(atLimit, "x");
  ASSERT_TRUE(HasFile(atLimit));
  EXPECT_FALSE(RemoveFile(atLimit));
  EXPECT_TRUE(HasFile(atLimit));
  const std::u16string below = dir.Path(std::u16string(247 - base, u'b'));
  ASSERT_EQ(below.size(), 247u);
  WriteBytes(below, "x");
  EXPECT_TRUE(RemoveFile(below));
}

TEST(ReadTextLinesTest, ReadsAFileAndFailsOnAMissingOne) {
  ScratchDir dir;
  const std::u16string path = dir.Path(u"JWC_TEMP.TXT");
  WriteBytes(path, "\xEF\xBB\xBFhd\r\n\xE5\xAF\xB8\xE6\xB3\x95\r\n");
  auto file = ReadTextLines(path);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->encoding, TextEncoding::Utf8);
  EXPECT_EQ(file->lines, (Lines{u"hd", u"寸法"}));
  EXPECT_FALSE(ReadTextLines(dir.Path(u"missing.txt")).has_value());
  EXPECT_FALSE(ReadTextLines(u"").has_value());
  WriteBytes(path, "");
  file = ReadTextLines(path);
  ASSERT_TRUE(file.has_value());
  EXPECT_TRUE(file->lines.empty());
}

class WriteTextLinesAtomicTest : public ::testing::Test {
 protected:
  ScratchDir dir_;
  std::u16string path_ = dir_.Path(u"JWC_TEMP.TXT");
};

TEST_F(WriteTextLinesAtomicTest, WritesUtf8WithBomAndCrLf) {
  ASSERT_TRUE(WriteTextLinesAtomic(path_, Lines{u"a", u"寸法", u"", u"\U0001F600"}, true));
  EXPECT_EQ(ReadBytes(path_),
            "\xEF\xBB\xBF"
            "a\r\n\xE5\xAF\xB8\xE6\xB3\x95\r\n\r\n\xF0\x9F\x98\x80\r\n");
  EXPECT_EQ(FolderEntries(dir_), (Lines{u"JWC_TEMP.TXT"}));
}

TEST_F(WriteTextLinesAtomicTest, WritesNoLinesAsTheMarkAlone) {
  ASSERT_TRUE(WriteTextLinesAtomic(path_, Lines{}, true));
  EXPECT_EQ(ReadBytes(path_), "\xEF\xBB\xBF");
  ASSERT_TRUE(WriteTextLinesAtomic(path_, Lines{}, false));
  EXPECT_EQ(ReadBytes(path_), "");
}

TEST_F(WriteTextLinesAtomicTest, WritesCp932) {
  if (!test::AnsiIsCp932()) GTEST_SKIP() << test::kNotCp932;
  ASSERT_TRUE(WriteTextLinesAtomic(path_, Lines{u"日本語", u"x", u"表é"}, false));
  EXPECT_EQ(ReadBytes(path_), "\x93\xFA\x96\x7B\x8C\xEA\r\nx\r\n\x95\x5C?\r\n");
  auto file = ReadTextLines(path_);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->lines, (Lines{u"日本語", u"x", u"表?"}));
}

// Lines that mix plain and other text, unpaired surrogates, characters outside the code page
// and long runs of both come out as the conversion of the whole text at once would give them.
TEST_F(WriteTextLinesAtomicTest, WritesMixedTextAsTheWholeTextConverted) {
  const std::u16string longRun(5000, u'寸');
  const std::u16string longAscii(5000, u'7');
  const Lines lines = {u"ch 1.5 -2 1 0 \"寸法 text 表é",
                       u"表",
                       u"a\xD800"
                       u"b\xDC00"
                       u"\U0001F600c",
                       longRun + longAscii + longRun,
                       u"",
                       u"\x7F\x80\u00FF\u3000 x"};
  std::u16string text;
  for (const std::u16string& line : lines) text += line + u"\r\n";
  ASSERT_TRUE(WriteTextLinesAtomic(path_, lines, true));
  EXPECT_EQ(ReadBytes(path_), "\xEF\xBB\xBF" + Utf16ToUtf8(text));
  ASSERT_TRUE(WriteTextLinesAtomic(path_, lines, false));
  EXPECT_EQ(ReadBytes(path_), Utf16ToAnsi(text));
}

// Files of several megabytes, with lines longer than a megabyte, come out whole and in order.
TEST_F(WriteTextLinesAtomicTest, WritesLargeFilesWhole) {
  Lines lines;
  for (int i = 0; i < 200000; ++i) {
    lines.push_back(u"1.5 -2 " + std::u16string(static_cast<size_t>(i % 40), u'7') +
                    (i % 7 == 0 ? u" 寸法" : u""));
    if (i == 1000) lines.push_back(std::u16string(700000, u'表'));
    if (i == 2000) lines.push_back(std::u16string(1500000, u'x'));
  }
  std::u16string text;
  for (const std::u16string& line : lines) text += line + u"\r\n";
  ASSERT_TRUE(WriteTextLinesAtomic(path_, lines, true));
  EXPECT_EQ(ReadBytes(path_), "\xEF\xBB\xBF" + Utf16ToUtf8(text));
  ASSERT_TRUE(WriteTextLinesAtomic(path_, lines, false));
  EXPECT_EQ(ReadBytes(path_), Utf16ToAnsi(text));
}

// A line buffer's lines come out as the whole text converted at once, in both encodings: plain
// lines it marked as such, other lines (surrogates, characters outside the code page, long runs)
// and empty ones; the room past the lines asked for is not written.
TEST_F(WriteTextLinesAtomicTest, WritesTheLinesOfALineBufferAsTheWholeTextConverted) {
  const Lines lines = {u"ch 1.5 -2 1 0 \"寸法 text 表é",
                       u"-29065.7931047361 59091.1363599042 -84045.7691229556 -30191.8376520972",
                       u"a\xD800"
                       u"b\xDC00"
                       u"\U0001F600c",
                       std::u16string(5000, u'寸') + std::u16string(1500000, u'7'),
                       u"",
                       u"\x80\u00FF\u3000 x",
                       u"lg0"};
  detail::LineBuffer buffer;
  std::u16string text;
  for (const std::u16string& line : lines) {
    buffer.Append(line);
    text += line + u"\r\n";
  }
  buffer.Append(u"not written");
  buffer.resize(2000);
  ASSERT_TRUE(WriteTextLinesAtomic(path_, buffer, lines.size(), true));
  EXPECT_EQ(ReadBytes(path_), "\xEF\xBB\xBF" + Utf16ToUtf8(text));
  ASSERT_TRUE(WriteTextLinesAtomic(path_, buffer, lines.size(), false));
  EXPECT_EQ(ReadBytes(path_), Utf16ToAnsi(text));
}

TEST_F(WriteTextLinesAtomicTest, ReplacesAnExistingFile) {
  WriteBytes(path_, "old content that is longer than the new one\r\n");
  ASSERT_TRUE(WriteTextLinesAtomic(path_, Lines{u"new"}, false));
  EXPECT_EQ(ReadBytes(path_), "new\r\n");
  EXPECT_EQ(FolderEntries(dir_), (Lines{u"JWC_TEMP.TXT"}));
}

TEST_F(WriteTextLinesAtomicTest, LeavesAReadOnlyTargetAsItWas) {
  WriteBytes(path_, "host data\r\n");
  MakeReadOnly(path_);
  EXPECT_FALSE(WriteTextLinesAtomic(path_, Lines{u"new"}, true));
  EXPECT_EQ(ReadBytes(path_), "host data\r\n");
  EXPECT_EQ(FolderEntries(dir_), (Lines{u"JWC_TEMP.TXT"}));
  fs::permissions(fs::path(path_), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(WriteTextLinesAtomicTest, FailsWhenTheFolderIsMissing) {
  EXPECT_FALSE(WriteTextLinesAtomic(dir_.Path(u"missing/JWC_TEMP.TXT"), Lines{u"a"}, true));
  EXPECT_FALSE(WriteTextLinesAtomic(u"", Lines{u"a"}, true));
  EXPECT_TRUE(FolderEntries(dir_).empty());
}

TEST_F(WriteTextLinesAtomicTest, FailsWhenTheTargetIsAFolder) {
  fs::create_directory(fs::path(path_));
  EXPECT_FALSE(WriteTextLinesAtomic(path_, Lines{u"a"}, true));
  EXPECT_TRUE(fs::is_directory(fs::path(path_)));
  EXPECT_EQ(FolderEntries(dir_), (Lines{u"JWC_TEMP.TXT"}));
}

TEST_F(WriteTextLinesAtomicTest, RoundTripsThroughReadTextLines) {
  const Lines lines = {u"lnm 仮線", u"", u"ch 0 0 1 0 \"ｶﾞ表示", u"\u3000"};
  ASSERT_TRUE(WriteTextLinesAtomic(path_, lines, true));
  auto file = ReadTextLines(path_);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->encoding, TextEncoding::Utf8);
  EXPECT_EQ(file->lines, lines);
}

TEST_F(WriteTextLinesAtomicTest, RemovesOnlyTheTemporaryFilesOfEndedRuns) {
  WriteBytes(path_, "old");
  const std::u16string theirs[] = {u"JWC_TEMP.TXT.tmp",   u"JWC_TEMP.TXT.tmp12",
                                   u"JWC_TEMP.TXT.tmp1-", u"JWC_TEMP.TXT.tmpa-1",
                                   u"JWC_TEMP.TXT.tmp-1", u"OTHER.TXT.tmp5-0"};
  for (const std::u16string& name : theirs) WriteBytes(dir_.Path(name), "x");
  WriteBytes(dir_.Path(u"JWC_TEMP.TXT.tmp2147483646-0"), "left by a killed run");
  WriteBytes(dir_.Path(u"JWC_TEMP.TXT.tmp2147483645-17"), "left by a killed run");
  ASSERT_TRUE(WriteTextLinesAtomic(path_, Lines{u"new"}, false));
  std::vector<std::u16string> names = FolderEntries(dir_);
  std::sort(names.begin(), names.end());
  std::vector<std::u16string> expected(std::begin(theirs), std::end(theirs));
  expected.push_back(u"JWC_TEMP.TXT");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST_F(WriteTextLinesAtomicTest, ReportsWhyItFailed) {
  FileResult missing = WriteTextLinesAtomic(dir_.Path(u"none/JWC_TEMP.TXT"), Lines{u"a"}, false);
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.reason, u"");
  fs::create_directory(fs::path(path_));
  FileResult folder = WriteTextLinesAtomic(path_, Lines{u"a"}, false);
  EXPECT_FALSE(folder);
  EXPECT_EQ(folder.reason, u"it is a folder");
  EXPECT_TRUE(folder.isFolder);
}

// A refusal of memory while the content was produced once left the temporary file behind and
// escaped as std::bad_alloc.
TEST_F(WriteTextLinesAtomicTest, ARefusalWhileWritingLeavesTheTargetAndNoTemporaryFile) {
  WriteBytes(path_, "host");
  const FileResult refused = ReplaceFileWith(path_, [](const PieceWriter& write) -> bool {
    if (!write("half of an answer")) return false;
    throw std::bad_alloc();
  });
  EXPECT_FALSE(refused);
  EXPECT_TRUE(refused.outOfMemory);
  EXPECT_EQ(refused.reason, u"not enough memory");
  EXPECT_EQ(ReadBytes(path_), "host");
  EXPECT_EQ(FolderEntries(dir_), (Lines{u"JWC_TEMP.TXT"}));
}

TEST(ReadFileBytesTest, ReportsWhyAFileCannotBeRead) {
  ScratchDir dir;
  fs::create_directory(fs::path(dir.Path(u"folder")));
  WriteBytes(dir.Path(u"big"), "");
  fs::resize_file(fs::path(dir.Path(u"big")), kMaxReadBytes + 1);
  struct {
    std::u16string name;
    bool missing;
    std::u16string_view reason;  // empty: the system's words
  } cases[] = {
      {u"none", true, u""},
      {u"none/x", true, u""},
      {u"folder", false, u"it is a folder"},
      {u"big", false, u"it is larger than 2 GiB (2147483649 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    bool called = false;
    const FileResult results[] = {
        ReadFileBytes(dir.Path(c.name), [&called](std::string_view) { called = true; }),
        ReadFileAt(dir.Path(c.name), [&called](size_t, const ReadBytesAt&) { called = true; }),
    };
    EXPECT_FALSE(called);
    for (const FileResult& result : results) {
      EXPECT_FALSE(result);
      EXPECT_EQ(result.missing, c.missing);
      if (c.reason.empty()) {
        EXPECT_NE(result.reason, u"");
      } else {
        EXPECT_EQ(result.reason, c.reason);
      }
    }
  }
}

// The reader gives the bytes from any offset on, fewer at the end of the file and none after it.
TEST(ReadFileBytesTest, ReadsAtAnyOffset) {
  ScratchDir dir;
  WriteBytes(dir.Path(u"f.txt"), "0123456789");
  struct {
    size_t offset, n;
    std::string_view expected;
  } cases[] = {{0, 10, "0123456789"}, {3, 4, "3456"}, {8, 5, "89"}, {10, 3, ""}, {20, 1, ""}};
  size_t size = 0;
  std::vector<std::string> got;
  EXPECT_TRUE(ReadFileAt(dir.Path(u"f.txt"), [&](size_t s, const ReadBytesAt& read) {
    size = s;
    for (const auto& c : cases) {
      std::string bytes(c.n, '?');
      const std::optional<size_t> n = read(c.offset, bytes.data(), c.n);
      got.push_back(n ? bytes.substr(0, *n) : "failed");
    }
  }));
  EXPECT_EQ(size, 10u);
  ASSERT_EQ(got.size(), std::size(cases));
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], cases[i].expected) << cases[i].offset;
}

TEST(FileIdentityTest, SameFileHoweverItIsSpelt) {
  ScratchDir dir;
  fs::create_directory(fs::path(dir.Path(u"sub")));
  WriteBytes(dir.Path(u"a.txt"), "a");
  WriteBytes(dir.Path(u"b.txt"), "b");
  struct {
    std::u16string_view first, second;
    bool isSame;
  } cases[] = {
      {u"a.txt", u"a.txt", true},
      {u"a.txt", u"./a.txt", true},
      {u"a.txt", u"sub/../a.txt", true},
      {u"a.txt", u"b.txt", false},
      {u"new.txt", u"sub/../new.txt", true},  // neither exists yet
      {u"new.txt", u"sub/new.txt", false},
      {u"new.txt", u"a.txt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.second));
    EXPECT_EQ(IsSameFile(dir.Path(c.first), dir.Path(c.second)), c.isSame);
  }
}

#ifndef _WIN32
// A run that is still writing keeps its temporary file: its process still runs.
TEST_F(WriteTextLinesAtomicTest, KeepsTheTemporaryFileOfARunStillWriting) {
  const std::u16string live = dir_.Path(u"JWC_TEMP.TXT.tmp1-0");  // process 1 always runs
  WriteBytes(live, "being written");
  ASSERT_TRUE(WriteTextLinesAtomic(path_, Lines{u"new"}, false));
  EXPECT_EQ(ReadBytes(live), "being written");
}

TEST_F(WriteTextLinesAtomicTest, ReplacesTheFileALinkLeadsToAndKeepsTheLink) {
  const std::u16string real = dir_.Path(u"real.txt");
  WriteBytes(real, "old");
  fs::create_symlink(fs::path(real), fs::path(path_));
  ASSERT_TRUE(WriteTextLinesAtomic(path_, Lines{u"new"}, false));
  EXPECT_TRUE(fs::is_symlink(fs::path(path_)));
  EXPECT_EQ(ReadBytes(real), "new\r\n");
  EXPECT_EQ(FolderEntries(dir_).size(), 2u);
}

// Special files are refused at once instead of being read without end or waited on.
TEST(ReadFileBytesTest, ReadsOnlyWhatARegularFileHeldWhenOpened) {
  ScratchDir dir;
  const std::string fifo = dir.Native() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::u16string& path : {std::u16string(u"/dev/zero"), dir.Path(u"fifo")}) {
    SCOPED_TRACE(Utf16ToUtf8(path));
    const FileResult result = ReadFileBytes(path, [](std::string_view) {});
    EXPECT_FALSE(result);
    EXPECT_EQ(result.reason, u"it is not a regular file");
    EXPECT_TRUE(result.notRegular);
  }
  // The system's own files report a size of 0 however much they hold.
  std::string status = "unread";
  EXPECT_TRUE(
      ReadFileBytes(u"/proc/self/status", [&status](std::string_view bytes) { status = bytes; }));
  EXPECT_EQ(status, "");
}

TEST(FileIdentityTest, ALinkIsTheFileItLeadsTo) {
  ScratchDir dir;
  WriteBytes(dir.Path(u"a.txt"), "a");
  fs::create_symlink(fs::path(dir.Path(u"a.txt")), fs::path(dir.Path(u"link")));
  EXPECT_TRUE(IsSameFile(dir.Path(u"a.txt"), dir.Path(u"link")));
}
#endif

TEST(PathTest, FolderOfKeepsTheTrailingSeparator) {
  struct {
    std::u16string_view path;
    std::u16string_view expected;
  } cases[] = {
      {u"/opt/jw/dimline", u"/opt/jw/"},
      {u"C:\\jww\\dimline.exe", u"C:\\jww\\"},
      {u"C:dimline.exe", u"C:"},
      {u"dimline.exe", u""},
      {u"", u""},
      {u"/", u"/"},
      {u"a/b\\c", u"a/b\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
    EXPECT_EQ(FolderOf(std::u16string(c.path)), c.expected);
  }
}

TEST(PathTest, ReplaceExtensionReplacesOnlyTheNamesExtension) {
  struct {
    std::u16string_view path;
    std::u16string_view expected;
  } cases[] = {
      {u"C:\\jww\\dimline.exe", u"C:\\jww\\dimline.dat"},
      {u"/opt/jw/dimline", u"/opt/jw/dimline.dat"},
      {u"/opt/jw.d/dimline", u"/opt/jw.d/dimline.dat"},
      {u"a.tar.gz", u"a.tar.dat"},
      {u"dimline.", u"dimline.dat"},
      {u"", u".dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
    EXPECT_EQ(ReplaceExtension(std::u16string(c.path), u".dat"), c.expected);
  }
}

// The temporary file beside a target whose name nears the file system's limit once made the
// name too long, and the target could never be written.
TEST_F(WriteTextLinesAtomicTest, WritesTargetsWithNamesUpToTheLimit) {
  const struct {
    const char* name;
    std::u16string target;
  } cases[] = {
      {"240 units", std::u16string(236, u'a') + u".dat"},
      {"255 units", std::u16string(251, u'b') + u".dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = dir_.Path(c.target);
    ASSERT_TRUE(WriteTextLinesAtomic(path, Lines{u"one"}, false));
    ASSERT_TRUE(WriteTextLinesAtomic(path, Lines{u"two"}, false));
    EXPECT_EQ(ReadBytes(path), "two\r\n");
    EXPECT_EQ(FolderEntries(dir_), std::vector<std::u16string>{c.target});
    std::filesystem::remove(std::filesystem::path(path));
  }
}

TEST(PathTest, TheTemporaryStemNeverCutsACharacter) {
  const std::string bytes = std::string(kMaxEntryName - kTempSuffixRoom - 1, 'a') + "\xE3\x81\x82";
  EXPECT_EQ(TempNameStem(std::string_view(bytes)).size(), kMaxEntryName - kTempSuffixRoom - 1);
  const std::u16string units = std::u16string(kMaxEntryName - kTempSuffixRoom - 1, u'a') +
                               u"\U0001F600" + std::u16string(10, u'a');
  EXPECT_EQ(TempNameStem(std::u16string_view(units)).size(), kMaxEntryName - kTempSuffixRoom - 1);
  EXPECT_EQ(TempNameStem(std::string_view("short")), "short");
}

#ifdef _WIN32
// A drive alone is its current folder; an extended path is joined with a backslash, which is its
// only separator.
TEST(PathTest, WindowsFoldersAreJoinedAsWindowsReadsThem) {
  const struct {
    std::u16string_view folder;
    std::u16string_view joined;
  } cases[] = {
      {u"Z:", u"Z:"},
      {u"Z:\\", u"Z:\\"},
      {u"C:\\jww", u"C:\\jww/"},
      {u"\\\\?\\C:\\jww", u"\\\\?\\C:\\jww\\"},
      {u"\\\\?\\UNC\\server\\share", u"\\\\?\\UNC\\server\\share\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.folder));
    EXPECT_EQ(WithTrailingSeparator(std::u16string(c.folder)), c.joined);
  }
}

// A path longer than MAX_PATH is read and written, never taken as missing.
TEST(PathTest, PathsBeyondMaxPathAreReadAndWritten) {
  ScratchDir dir;
  std::u16string folder = dir.Path(u"");
  std::vector<std::u16string> folders;
  while (folder.size() < 300) {
    folder += std::u16string(60, u'd') + u"\\";
    folders.push_back(folder);
    std::filesystem::create_directory(std::filesystem::path(folder));
  }
  const std::u16string path = folder + u"dimline.dat";
  ASSERT_GT(path.size(), size_t{260});
  ASSERT_TRUE(WriteTextLinesAtomic(path, Lines{u"50", u"60"}, true));
  const std::optional<TextFile> read = ReadTextLines(path);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->lines, (Lines{u"50", u"60"}));
  // The library's removal stops at MAX_PATH; the extended form reaches the files.
  auto extended = [](const std::u16string& name) {
    return L"\\\\?\\" + std::wstring(name.begin(), name.end());
  };
  EXPECT_TRUE(DeleteFileW(extended(path).c_str()));
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
    EXPECT_TRUE(RemoveDirectoryW(extended(*it).c_str()));
  }
}
#endif

TEST(PathTest, ExecutablePathNamesThisTestProgram) {
  const std::u16string path = ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(HasFile(path));
  const std::u16string name = path.substr(FolderOf(path).size());
  EXPECT_TRUE(name == u"util_tests" || name == u"util_tests.exe");
}

}  // namespace
}  // namespace dimline
