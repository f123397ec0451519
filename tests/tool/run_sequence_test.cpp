/*
 * Drives ToolSession through whole runs on real files in a scratch folder. Show reads the exchange
 * file and the settings, Confirm checks the controls and marks the run confirmed, and Close then
 * generates the answer, writes it over the exchange file and saves the settings. Without a
 * standing confirmation Close returns nothing and leaves both files alone. WhatOkWouldWrite may be
 * asked between Show and Confirm and must not alter what Close writes later.
 */
#include "tool/run_sequence.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "util/encoding.h"
#include "util/files.h"

namespace dimline {
namespace {

using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

using test::HostFile;

// A selection holding one line, the last entry. Its cn4 entry is what the style list shows as the
// current style No4.
const std::string kSelection =
    HostFile({u"hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", u"lg0", u"ly0", u"lc1", u"lt1", u"cn4",
              u"hp2 50 0", u"hp3 25 120", u"z3", u"0 0 0 100"});

// GoogleTest builds a new fixture for each test, so no files or recorded messages carry over from
// one test to another.
class ToolSessionTest : public ::testing::Test {
 protected:
  std::u16string Folder() const { return dir.Path(u""); }
  std::u16string Exchange() const { return dir.Path(u"JWC_TEMP.TXT"); }
  std::u16string Dat() const { return dir.Path(u"dimline.dat"); }
  ScratchDir dir;
  test::RecordingView view;
};

// Missing files are no error for Show: JG() is still set, and the list holds the current style
// followed by the numbered ones, eleven items in all.
TEST_F(ToolSessionTest, ShowWithoutFilesGivesTheInitialState) {
  ToolSession session(Folder(), Dat());
  session.Show();
  ASSERT_NE(session.JG(), nullptr);
  EXPECT_EQ(session.textStyleItems().size(), 11u);
  EXPECT_EQ(session.textStyleItems()[0], u"現在の文字種(No1)");
  EXPECT_EQ(session.textStyleItems()[1], u"No1: W3 H3 D0");
  EXPECT_EQ(session.controls(), OptionControls{});
  EXPECT_EQ(session.pos(), (WindowSettings{50, 50}));
  EXPECT_EQ(session.exchangePath(), Exchange());
}

// The settings file holds just three lines: the window position 120 and 80, then startMark.
// Options whose lines are absent keep their initial values, so textKind stays at -1.
TEST_F(ToolSessionTest, ShowFillsTheStylesAndLoadsTheSettings) {
  WriteBytes(Exchange(), kSelection);
  WriteBytes(Dat(), "120\r\n80\r\n3\r\n");
  ToolSession session(Folder(), Dat());
  session.Show();
  EXPECT_EQ(session.textStyleItems()[0], u"現在の文字種(No4)");
  EXPECT_EQ(session.pos(), (WindowSettings{120, 80}));
  EXPECT_EQ(session.controls().startMark, 3);
  EXPECT_EQ(session.controls().textKind, -1);
  EXPECT_EQ(session.JG()->EntLineN, 1);
}

// Close saves the position passed to it, not the one Show loaded. It also releases the reading, so
// JG() is null afterwards and anything needed from it must be taken before.
TEST_F(ToolSessionTest, ConfirmedRunWritesTheExchangeFileAndSavesTheSettings) {
  WriteBytes(Exchange(), kSelection);
  ToolSession session(Folder(), Dat());
  session.Show();
  OptionControls controls = session.controls();
  controls.textKind = 0;
  controls.prefix = u"L=";
  ASSERT_FALSE(session.Confirm(controls));
  EXPECT_TRUE(session.isConfirmed());
  EXPECT_EQ(session.Close(view, WindowSettings{300, 200}), GenerationOutcome::Written);
  EXPECT_EQ(session.JG(), nullptr);
  EXPECT_EQ(ReadBytes(Exchange()).substr(0, 4), "hd\r\n");
  OptionControls loaded;
  WindowSettings pos;
  ASSERT_TRUE(OpenDatFile(Dat(), loaded, pos));
  EXPECT_EQ(loaded, controls);
  EXPECT_EQ(pos, (WindowSettings{300, 200}));
}

// An empty result from Close means that nothing was generated, so the host's file keeps its bytes
// and no settings file appears.
TEST_F(ToolSessionTest, FailedCheckKeepsTheRunOpenAndUnconfirmed) {
  WriteBytes(Exchange(), kSelection);
  ToolSession session(Folder(), Dat());
  session.Show();
  std::optional<CheckFailure> failure = session.Confirm(session.controls());
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->control, OptionControl::TextKind);
  EXPECT_FALSE(session.isConfirmed());
  EXPECT_EQ(session.Close(view, WindowSettings{1, 2}), std::nullopt);
  EXPECT_EQ(ReadBytes(Exchange()), kSelection);
  EXPECT_FALSE(HasFile(Dat()));
}

// Cancel withdraws a confirmation already given, so Close behaves as if OK had never succeeded.
TEST_F(ToolSessionTest, CancelAfterOkWritesNothing) {
  WriteBytes(Exchange(), kSelection);
  ToolSession session(Folder(), Dat());
  session.Show();
  OptionControls controls = session.controls();
  controls.textKind = 2;
  ASSERT_FALSE(session.Confirm(controls));
  session.Cancel();
  EXPECT_EQ(session.Close(view, WindowSettings{}), std::nullopt);
  EXPECT_EQ(ReadBytes(Exchange()), kSelection);
  EXPECT_FALSE(HasFile(Dat()));
}

// A refusal differs from a cancelled run: the exchange file stays as it was and one message
// reaches the view, but the confirmed settings are still saved.
TEST_F(ToolSessionTest, RefusedRunStillSavesTheSettings) {
  const std::string noAttribute = HostFile({u"lg0", u"hp2 50 0", u"hp3 25 120", u"0 0 0 100"});
  WriteBytes(Exchange(), noAttribute);
  ToolSession session(Folder(), Dat());
  session.Show();
  OptionControls controls = session.controls();
  controls.textKind = 0;
  ASSERT_FALSE(session.Confirm(controls));
  EXPECT_EQ(session.Close(view, WindowSettings{9, 9}), GenerationOutcome::Refused);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0], RefusalMessage(Refusal::NoDimensionAttribute));
  EXPECT_EQ(ReadBytes(Exchange()), noAttribute);
  EXPECT_TRUE(HasFile(Dat()));
}

// Asking what OK would write runs the generation in the session's own reading and takes it back:
// the answer asked for is what OK then writes, and OK writes, and saves, what a session that was
// never asked does, whatever was asked in between.
TEST_F(ToolSessionTest, WhatOkWouldWriteIsWhatOkWritesAndLeavesNoTrace) {
  const std::string example = ReadBytes(test::DataPath("../../examples/JWC_TEMP.TXT"));
  const struct {
    const char* name;
    std::string host;
  } cases[] = {{"a selection at 1:1", kSelection}, {"the example", example}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    OptionControls controls;
    controls.textKind = 3;
    controls.overshoot = u"50";
    controls.prefix = u"L=";

    WriteBytes(Exchange(), row.host);
    ToolSession plain(Folder(), Dat());
    plain.Show();
    ASSERT_FALSE(plain.Confirm(controls));
    ASSERT_EQ(plain.Close(view, WindowSettings{10, 20}), GenerationOutcome::Written);
    const std::string written = ReadBytes(Exchange());
    const std::string saved = ReadBytes(Dat());

    // The first session replaced the host's file with its answer and saved its settings. Both must
    // be undone, or the second session would read different input and the byte comparisons would
    // mean nothing.
    WriteBytes(Exchange(), row.host);
    ASSERT_TRUE(RemoveFile(Dat()));
    ToolSession asked(Folder(), Dat());
    asked.Show();
    EXPECT_EQ(asked.WhatOkWouldWrite(controls).bytes, written);
    // These options must give different bytes, otherwise asking again with the first ones could
    // not reveal state left behind. The emptied overshoot counts as 0 instead of 50 and brings the
    // note expected below.
    OptionControls other = controls;
    other.dimObject = true;
    other.endMark = 7;
    other.overshoot = u"";
    const PendingAnswer otherAnswer = asked.WhatOkWouldWrite(other);
    ASSERT_TRUE(otherAnswer.bytes.has_value());
    EXPECT_NE(otherAnswer.bytes, written);
    EXPECT_TRUE(otherAnswer.isDimensionObject);
    EXPECT_EQ(otherAnswer.notes,
              std::vector<std::u16string>{
                  u"寸法補助線のはみ出し距離は数値ではないので 0 として作図します"});
    EXPECT_EQ(asked.WhatOkWouldWrite(controls).bytes, written);
    // The file itself is not touched by asking.
    EXPECT_EQ(ReadBytes(Exchange()), row.host);
    ASSERT_FALSE(asked.Confirm(controls));
    ASSERT_EQ(asked.Close(view, WindowSettings{10, 20}), GenerationOutcome::Written);
    EXPECT_EQ(ReadBytes(Exchange()), written);
    EXPECT_EQ(ReadBytes(Dat()), saved);
  }
}

// What OK would say instead of writing: a failed check, and a file that could not be read.
TEST_F(ToolSessionTest, WhatOkWouldWriteHoldsTheMessageOkWouldShow) {
  // No exchange file exists here, so both obstacles apply at first. The failed check is reported
  // before the unreadable file, whose message appears only once a text style is chosen.
  ToolSession unread(Folder(), Dat());
  unread.Show();
  OptionControls controls;
  EXPECT_EQ(unread.WhatOkWouldWrite(controls).message, u"寸法値の文字種類を指定して下さい");
  controls.textKind = 3;
  const PendingAnswer answer = unread.WhatOkWouldWrite(controls);
  EXPECT_FALSE(answer.bytes.has_value());
  EXPECT_EQ(answer.message, kUnreadableExchangeMessage);
}

}  // namespace
}  // namespace dimline
