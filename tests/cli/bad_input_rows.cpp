/*
 * Carries out one table row from setup to cleanup. The runner writes the row's files, lets the row
 * alter them, records what they hold, runs the command and compares status, messages and files
 * with what the row expects. BytesBefore and ExpectAfter work as a pair: the first reduces a path
 * to a string, and the second reads that string to choose how to compare.
 */
#include "bad_input_rows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "../util/ansi_code_page.h"
#include "cli/batch.h"
#include "cli/view_command.h"
#include "io/text_files.h"
#include "picture_check.h"
#include "tool/settings_file.h"
#include "util/encoding.h"
#include "util/files.h"

namespace dimline::test {

namespace fs = std::filesystem;

namespace {

// What a folder's bytes are taken to be.
const std::string kFolder = "<folder>";

// The host's file, under every row.
const std::string kHostFile = "0 0 5 5\r\n";

}  // namespace

std::vector<std::u16string> BadInputFiles::Batch(std::vector<std::u16string> more) const {
  // The row's own arguments come last, after the folder and settings file that keep the run inside
  // the scratch folder.
  std::vector<std::u16string> args{u"--batch", u"--folder", folder, u"--settings", dat};
  for (std::u16string& arg : more) args.push_back(std::move(arg));
  return args;
}

std::string BytesBefore(const std::u16string& path) {
  // The order matters: a folder is recognised first, and the size is asked only of a regular file.
  // A file of exactly 2 GiB is still read; one byte more gives the empty string.
  if (fs::is_directory(fs::path(path))) return kFolder;
  if (!fs::is_regular_file(fs::path(path))) return std::string();
  if (fs::file_size(fs::path(path)) > kTwoGiB) return std::string();
  return ReadBytes(path);
}

void ExpectAfter(const std::u16string& path, After after, const std::string& before) {
  switch (after) {
    case After::Unchanged:
      if (before == kFolder) {
        EXPECT_TRUE(fs::is_directory(fs::path(path)));
      } else if (before.empty() && fs::is_regular_file(fs::path(path))) {
        EXPECT_GT(fs::file_size(fs::path(path)), kTwoGiB);
      } else {
        EXPECT_EQ(ReadBytes(path), before);
      }
      break;
    case After::Answer: {
      const std::string bytes = ReadBytes(path);
      // A file shorter than three bytes compares unequal and gives 0, so the substr below starts
      // within the string.
      const size_t bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
      EXPECT_EQ(bytes.substr(bom, 4), "hd\r\n");
      break;
    }
    case After::Saved: {
      std::optional<TextFile> saved = ReadTextLines(path);
      // This leaves ExpectAfter only; the runner continues with its other checks and its cleanup.
      ASSERT_TRUE(saved);
      EXPECT_EQ(saved->lines.size(), kSettingsLineCount);
      break;
    }
    case After::Absent:
      EXPECT_FALSE(fs::exists(fs::path(path)));
      break;
  }
}

void RunBadInputRow(const BadInputRow& row) {
  if (row.needsCp932 && !AnsiIsCp932()) {
    ADD_FAILURE() << kNotCp932;
    return;
  }
  BadInputFiles f;
  WriteBytes(f.exchange, row.exchange);
  WriteBytes(f.host, kHostFile);
  if (!row.dat.empty()) WriteBytes(f.dat, row.dat);
  if (row.prepare) row.prepare(f);
  // Taken after prepare, so that whatever the row changed there counts as the state before the
  // run.
  const std::string exchangeBefore = BytesBefore(f.exchange);
  const std::string datBefore = BytesBefore(f.dat);

  const CommandResult result = row.program == Program::Batch
                                   ? RunBatch(row.args(f), f.dir.Path(u"dimline"))
                                   : RunJwcView(row.args(f));
  EXPECT_EQ(result.status, row.status);
  EXPECT_EQ(result.out, "");
  const std::u16string errors = row.errors(f);
  if (row.reasonFollows) {
    EXPECT_EQ(Utf16ToUtf8(result.err.substr(0, errors.size())), Utf16ToUtf8(errors));
    // The extra 1 is the closing newline: at least one character of the reason must stand before
    // it.
    EXPECT_GT(result.err.size(), errors.size() + 1);
    EXPECT_EQ(result.err.back(), u'\n');
  } else {
    EXPECT_EQ(Utf16ToUtf8(result.err), Utf16ToUtf8(errors));
  }

  ExpectAfter(f.exchange, row.exchangeAfter, exchangeBefore);
  ExpectAfter(f.dat, row.datAfter, datBefore);
  EXPECT_EQ(ReadBytes(f.host), kHostFile);
  // A row without an expected picture also asserts that no picture file was created.
  EXPECT_EQ(HasFile(f.svg), row.pictureHolds != nullptr);
  if (row.pictureHolds) {
    const std::string svg = ReadBytes(f.svg);
    EXPECT_EQ(PictureFault(svg), "");
    EXPECT_NE(svg.find(row.pictureHolds), std::string::npos) << svg;
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(f.dir.Native())) {
    const std::string name = entry.path().filename().string();
    // The one name excepted is not counted as a leftover, so a row may have such a file in its
    // folder.
    if (name.find(".tmp") != std::string::npos && name != "JWC_TEMP.TXT.tmp-mine") {
      left.push_back(name);
    }
  }
  // Comparing whole lists prints the names of leftover files on failure.
  EXPECT_EQ(left, std::vector<std::string>{});
  // A row may leave the settings file read-only; the folder must still go.
  std::error_code ignored;
  // The error code form is used because the settings file may not exist, and the other form would
  // throw.
  fs::permissions(fs::path(f.dat), fs::perms::owner_read | fs::perms::owner_write,
                  fs::perm_options::add, ignored);
}

}  // namespace dimline::test
