// Input a hostile or careless user gives the programs: numbers beyond any sheet, shapes that
// reach beyond it, characters XML forbids, files named twice or with an empty name, a binary
// named as the settings file, a settings line over 1 MiB. Each row runs a command as its
// main() would and checks the status, the message, the files and the picture afterwards
// (bad_input_rows.h).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bad_input_rows.h"
#include "cli/batch.h"
#include "cli/view_command.h"
#include "io/text_files.h"
#include "test_support.h"
#include "util/encoding.h"
#include "util/files.h"

namespace dimline {
namespace {

using namespace std::string_literals;
using test::After;
using test::BadInputFiles;
using test::BadInputRow;
using test::HostFile;
using test::kSettings;
using test::Program;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

// A picture: "PNG" magic, a NUL, bytes of no encoding.
const std::string kPicture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x80\x81\xff", 20);

// No text style is set for the dimension here; a batch row gets one from its settings file or from
// --set.
const std::string kSelection =
    HostFile({u"hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", u"hcw 2 2.5 3 3.5 4 5 6 7 8 10", u"lg0",
              u"ly1", u"lc2", u"lt1", u"cn3", u"hp2 50 0", u"hp3 25 120", u"z3", u"0 0 0 100"});

// In the pictures expected below, a line from 0,0 to 100,100 becomes "48.21,806.3 806.3,48.21": y
// is flipped, and 100 units span about 758. The rows that add an oversized shape expect these same
// numbers, which shows that a shape left out has no influence on the scale. Had it counted, the
// line would have shrunk.
std::vector<std::u16string> DrawToSvg(const BadInputFiles& f) { return {f.exchange, u"-o", f.svg}; }

// The note of primitives left out, as jwcview words it.
std::function<std::u16string(const BadInputFiles&)> Note(std::u16string note) {
  // The text is captured by value because the returned function is called long after Note's
  // parameter is gone.
  return [note](const BadInputFiles&) { return note; };
}

// Its signature matches the errors field, so a row can name it directly when standard error must
// stay empty.
std::u16string NoMessage(const BadInputFiles&) { return {}; }

// The rows for jwcview check that one bad primitive does not spoil the drawing: it is left out and
// counted in a note, the rest is drawn, and the status is still kExitWritten. The rows for dimline
// check that an unusable input file is left as it was.
TEST(BadInput, EachReproducerEndsAsItShould) {
  const std::string utf8 = "\xEF\xBB\xBF";
  // Finite numbers and overflowed ones are reported apart. A coordinate of 1e308 is finite and so
  // "too large", while a radius of 1e300 times a ratio of 1e300 overflows a double and is "not
  // finite". Reach counts as well: a circle centred at 1e15 with radius 1e15 extends to 2e15,
  // beyond the limit of 1e15, though each of its numbers is within it.
  const std::u16string tooLarge1 =
      u"jwcview: 1 primitive left out: 1 has a number too large for the sheet\n";
  // Fields left out keep their defaults, so a row that names no exchangeAfter or datAfter demands
  // that the file is unchanged. The designated fields must follow the order of their declaration
  // in BadInputRow. Some string literals are split on purpose: a hex escape takes in every hex
  // digit that follows, so a "b" or "c" directly after \xBE or \xBF would become part of the
  // escape.
  const BadInputRow rows[] = {
      {.name = "an ellipse with a tilt of 1e300",
       .exchange = "ci 0 0 100 0 0 1 1e300\r\n0 0 10 10\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = Note(tooLarge1),
       .datAfter = After::Absent,
       .pictureHolds = "<polyline points="},
      {.name = "a circle whose radius and ratio are 1e300",
       .exchange = "ci 0 0 1e300 0 0 1e300 0\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = Note(u"jwcview: 1 primitive left out: 1 has a number that is not finite\n"),
       .datAfter = After::Absent,
       .pictureHolds = "<svg "},
      {.name = "an exchange file whose first byte is NUL, then 3 MiB without a line end",
       .exchange = std::string(1, '\0') + std::string(3 << 20, 'x'),
       .dat = kSettings,
       .program = Program::Batch,
       .args =
           [](const BadInputFiles& f) {
             // The exchange file counts as a selection without a line, not as a file that cannot
             // be read. The run therefore ends in a refusal, which saves the settings and leaves
             // the exchange file alone.
             return f.Batch({u"--set", u"TextKind=0"});
           },
       .status = kExitRefused,
       .errors =
           [](const BadInputFiles&) {
             return std::u16string(u"寸法補助線が選択されていませんので作図出来ません\n");
           },
       .datAfter = After::Saved},
      {.name = "U+FFFE and U+FFFF in a text and a font name",
       .exchange = utf8 + "cn\"$<F\xEF\xBF\xBE>\r\nch 0 0 1 0 \"a\xEF\xBF\xBE"
                          "b\xEF\xBF\xBF"
                          "c\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = NoMessage,
       .datAfter = After::Absent,
       .pictureHolds = "a\xEF\xBF\xBD"
                       "b\xEF\xBF\xBD"
                       "c</text>"},
      {.name = "-o naming FILE",
       .exchange = "0 0 10 10\r\n",
       .program = Program::View,
       .args =
           [](const BadInputFiles& f) {
             // The s suffix gives every element the type std::u16string, which the vector needs to
             // deduce its own type. The input must survive, as the default exchangeAfter demands.
             return std::vector{f.exchange, u"-o"s, f.exchange};
           },
       .status = kExitUsage,
       .errors =
           [](const BadInputFiles& f) {
             return u"jwcview: OUT is the file drawn: " + f.exchange + u"\n" + ViewUsageText();
           },
       .datAfter = After::Absent},
      {.name = "-o naming HOSTFILE, spelt otherwise",
       .exchange = "0 0 10 10\r\n",
       .program = Program::View,
       .args =
           [](const BadInputFiles& f) {
             // The path differs from f.host as text but leads to the same file, so comparing the
             // two strings would not catch it. The runner checks the host's file after every row.
             return std::vector{f.exchange, u"--before"s, f.host, u"-o"s,
                                f.dir.Path(u"./host.txt")};
           },
       .status = kExitUsage,
       .errors =
           [](const BadInputFiles& f) {
             // The message repeats OUT as it was typed, with the "./" kept.
             return u"jwcview: OUT is the host's file: " + f.dir.Path(u"./host.txt") + u"\n" +
                    ViewUsageText();
           },
       .datAfter = After::Absent},
      {.name = "--settings naming a picture",
       .exchange = kSelection,
       .dat = kPicture,
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitFileFailed,
       .errors =
           [](const BadInputFiles& f) {
             // The file must keep its bytes: a run that took it for settings would save over it.
             return u"dimline: " + f.dat + u" is not a settings file; it was left as it is\n";
           }},
      {.name = "--settings naming bytes UTF-8 rejects",
       .exchange = kSelection,
       .dat = utf8 + "50\r\n\xC0\xAF\r\n",
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitFileFailed,
       .errors =
           [](const BadInputFiles& f) {
             // The mark and the first line are valid, so the file can only be rejected by looking
             // beyond them; the byte C0 never occurs in valid UTF-8.
             return u"dimline: " + f.dat + u" is not a settings file; it was left as it is\n";
           }},
      // A line's text is made only once the whole file is known to be a settings file.
      {.name = "--settings naming a file with a line over 1 MiB",
       .exchange = kSelection,
       .dat = "50\r\n" + std::string((size_t{1} << 20) + 1, 'x') + "\r\n",
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitFileFailed,
       .errors =
           [](const BadInputFiles& f) {
             // The line is 1,048,577 bytes, one more than 1 MiB. A later row stores a prefix of
             // exactly 1,048,576 bytes and expects it to be accepted, so the two rows fix the
             // limit from both sides.
             return u"dimline: " + f.dat + u" is not a settings file; it was left as it is\n";
           }},
      {.name = "--settings naming UTF-16 with a line over 1 MiB",
       .exchange = kSelection,
       .dat = "\xFF\xFE" + std::string((size_t{1} << 20) + 2, 'x'),
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitFileFailed,
       .errors =
           [](const BadInputFiles& f) {
             // The 1,048,578 bytes after the mark form 524,289 two-byte units. The file must be
             // rejected although its number of units is well below 1 MiB. The count is even so
             // that no unit is cut in half.
             return u"dimline: " + f.dat + u" is not a settings file; it was left as it is\n";
           }},
      {.name = "a prefix of 1 MiB is still a settings line",
       .exchange = kSelection,
       .dat = "50\r\n50\r\n0\r\n0\r\n0\r\n3\r\n2\r\n1\r\n" + std::string(size_t{1} << 20, 'x') +
              "\r\n",
       .program = Program::Batch,
       .args = [](const BadInputFiles& f) { return f.Batch(); },
       .status = kExitWritten,
       .errors = NoMessage,
       .exchangeAfter = After::Answer,
       .datAfter = After::Saved},
      {.name = "a settings file with a UTF-16 mark is still read and saved",
       .exchange = kSelection,
       .dat = std::string("\xFF\xFE"
                          "5\0"
                          "0\0\r\0\n\0",
                          10),
       .program = Program::Batch,
       .args =
           [](const BadInputFiles& f) {
             // The settings file has a single line, 50, and no text style, so the style must come
             // from --set for the run to succeed. Its literal is split after "5\0" because "\00"
             // would be read as one octal escape and swallow the digit 0. The length 10 is passed
             // explicitly, since the string would otherwise end at the first NUL.
             return f.Batch({u"--set", u"TextKind=0"});
           },
       .status = kExitWritten,
       .errors = NoMessage,
       .exchangeAfter = After::Answer,
       .datAfter = After::Saved},
      {.name = "a line from -1e308 to 1e308 beside one of 100",
       .exchange = "-1e308 -1e308 1e308 1e308\r\n0 0 100 100\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = Note(tooLarge1),
       .datAfter = After::Absent,
       .pictureHolds = "<polyline points=\"48.21,806.3 806.3,48.21\""},
      {.name = "a layer group whose scale ratio overflows",
       .exchange = "hs 1e300 1e-9 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg1\r\n0 0 1 1\r\nlg0\r\n"
                   "1e300 1e300 2e300 2e300\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = Note(
           u"jwcview: 2 primitives left out: 1 has a number that is not finite, 1 has a number "
           u"too large for the sheet\n"),
       .datAfter = After::Absent,
       .pictureHolds = "width=\"900\" height=\"900\""},
      // Each number of these lies within the sheet's limit, but not what they cover.
      {.name = "two circles reaching beyond the sheet beside a line of 100",
       .exchange = "ci 1e15 0 1e15\r\nci -1e15 0 1e15\r\n0 0 100 100\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = Note(u"jwcview: 2 primitives left out: 2 have a number too large for the sheet\n"),
       .datAfter = After::Absent,
       .pictureHolds = "<polyline points=\"48.21,806.3 806.3,48.21\""},
      {.name = "a text at 1e15 in a style 1e14 high beside a line of 100",
       .exchange = "cn0 1e14 1e14 0 2\r\nch 1e15 0 1 0 \"big\r\n0 0 100 100\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = Note(tooLarge1),
       .datAfter = After::Absent,
       .pictureHolds = "<polyline points=\"48.21,806.3 806.3,48.21\""},
      {.name = "a round marker at 1e15 beside a line of 100",
       .exchange = "pt 1e15 0 1 0 3\r\n0 0 100 100\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = Note(tooLarge1),
       .datAfter = After::Absent,
       .pictureHolds = "<polyline points=\"48.21,806.3 806.3,48.21\""},
      // The scale bar is the picture's guide: one that would reach beyond the sheet is not drawn,
      // and nothing drawn is said to be left out.
      {.name = "a line at the sheet's lower limit, with no room for the scale bar below it",
       .exchange = "0 -1e15 100 -1e15\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = NoMessage,
       .datAfter = After::Absent,
       .pictureHolds = "<polyline points=\"48.21,"},
      {.name = "a paper of 1e14, whose scale bar would be 1e15 long",
       .exchange = "hs 1e14 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n0 0 100 100\r\n",
       .program = Program::View,
       .args = DrawToSvg,
       .status = kExitWritten,
       .errors = NoMessage,
       .datAfter = After::Absent,
       .pictureHolds = "<polyline points="},
      // An empty name is a usage error, as it is for dimline: nothing is read or written.
      {.name = "an empty FILE",
       .exchange = "0 0 10 10\r\n",
       .program = Program::View,
       .args =
           [](const BadInputFiles& f) {
             // OUT is a usable name here, so the runner's check that no picture exists shows that
             // the command stopped before drawing.
             return std::vector{u""s, u"-o"s, f.svg};
           },
       .status = kExitUsage,
       .errors = Note(u"jwcview: an empty file name\n" + ViewUsageText()),
       .datAfter = After::Absent},
      {.name = "an empty OUT",
       .exchange = "0 0 10 10\r\n",
       .program = Program::View,
       .args =
           [](const BadInputFiles& f) {
             // FILE is valid and could be drawn; the empty OUT alone must cause the usage error.
             return std::vector{f.exchange, u"-o"s, u""s};
           },
       .status = kExitUsage,
       .errors = Note(u"jwcview: an empty file name\n" + ViewUsageText()),
       .datAfter = After::Absent},
      {.name = "an empty HOSTFILE",
       .exchange = "0 0 10 10\r\n",
       .program = Program::View,
       .args =
           [](const BadInputFiles& f) {
             // HOSTFILE is optional, as other rows leave out --before, but once the option is
             // given an empty name is an error and not the same as leaving it out.
             return std::vector{f.exchange, u"--before"s, u""s, u"-o"s, f.svg};
           },
       .status = kExitUsage,
       .errors = Note(u"jwcview: an empty file name\n" + ViewUsageText()),
       .datAfter = After::Absent},
  };
  for (const BadInputRow& row : rows) {
    // Adds the row's name to each failure reported inside the runner, whose own line numbers are
    // the same for every row.
    SCOPED_TRACE(row.name);
    // Each call makes its own scratch folder, so rows do not depend on their order, and a failed
    // row does not keep the later ones from running.
    test::RunBadInputRow(row);
  }
}

}  // namespace
}  // namespace dimline
