// The rows of the bad-input tables of the three programs' command lines (batch_test.cpp,
// bad_input_test.cpp): the files a row starts from, the settings text, what each file holds
// afterwards, and the one runner that runs a row as its main() would and checks it whole.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "test_support.h"

namespace dimline::test {

// A valid settings file: text style 0, no dimension object.
inline const std::string kSettings =
    "50\r\n50\r\n0\r\n0\r\n0\r\n0\r\n2\r\n1\r\n\r\n\r\n0.5\r\n2\r\n2\r\n3\r\n15\r\n2\r\n0\r\n0\r\n"
    "0\r\n0\r\n0\r\n0\r\n";

// The largest file the programs read; a larger one is compared by its size.
inline constexpr unsigned long long kTwoGiB = 1ull << 31;

// The files of one row in a scratch folder: the exchange file (jwcview's FILE), the host's file
// (jwcview's HOSTFILE, which no row may change), the settings file and the picture.
struct BadInputFiles {
  ScratchDir dir;
  std::u16string folder = dir.Path(u"");
  std::u16string exchange = dir.Path(u"JWC_TEMP.TXT");
  std::u16string host = dir.Path(u"host.txt");
  std::u16string dat = dir.Path(u"s.dat");
  std::u16string svg = dir.Path(u"out.svg");

  // "--batch --folder FOLDER --settings DAT" and then `more`.
  std::vector<std::u16string> Batch(std::vector<std::u16string> more = {}) const;
};

// What a file holds after a run.
enum class After {
  Unchanged,  // the bytes it held before (a folder stays a folder; a file over 2 GiB its size)
  Answer,     // the commands, starting with "hd"
  Saved,      // kSettingsLineCount settings lines
  Absent,     // no file of that name
};
// Checks the file against what it held `before` the run (BytesBefore).
void ExpectAfter(const std::u16string& path, After after, const std::string& before);
// What ExpectAfter compares with: the file's bytes, a mark for a folder, nothing for a file
// too large to compare or none.
std::string BytesBefore(const std::u16string& path);

enum class Program { Batch, View };

// Every field has its default, so that a row names only what it needs.
struct BadInputRow {
  const char* name = nullptr;  // what the row tests
  std::string exchange = {};
  std::string dat = {};                              // empty: no settings file
  std::function<void(BadInputFiles&)> prepare = {};  // after the files are written
  Program program = Program::Batch;                  // dimline --batch or jwcview
  std::function<std::vector<std::u16string>(const BadInputFiles&)> args = {};  // every argument
  int status = 0;
  // The standard error; with `reasonFollows`, its start, then the system's reason.
  std::function<std::u16string(const BadInputFiles&)> errors = {};
  bool reasonFollows = false;
  After exchangeAfter = After::Unchanged;
  After datAfter = After::Unchanged;
  const char* pictureHolds = nullptr;  // a text of the picture (picture_check.h); none: no picture
  bool needsCp932 = false;             // the row's characters are checked against code page 932
};

// Writes the row's files, runs its command, and checks the status, standard output (empty) and
// error, every file afterwards, the picture, and that no temporary file is left.
void RunBadInputRow(const BadInputRow& row);

}  // namespace dimline::test
