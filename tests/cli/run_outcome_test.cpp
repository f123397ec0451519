// What the window runs tell of their files and the status they end with: one row per outcome,
// each run as the dialog runs it (Show, the settings message, OK on the first text style, Close)
// and, where the settings file can be read, as the batch run on the same files, whose status the
// window run must share.
#include "tool/run_outcome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "test_support.h"
#include "util/encoding.h"
#include "util/file_system.h"

namespace dimline {
namespace {

using test::HostFile;
using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

const std::string kSelection = HostFile({u"hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", u"lg0", u"hp2 50 0",
                                         u"hp3 25 120", u"z3", u"0 0 0 100"});
const std::string kNoAttribute = HostFile({u"lg0", u"hp2 50 0", u"hp3 25 120", u"0 0 0 100"});
// Two lines of a settings file: the window's place, and the first end mark.
const std::string kTwoLines = "120\r\n80\r\n";

class QuietView : public RunView {
 public:
  void ShowStatus(std::u16string_view) override {}
  void ShowMessage(std::u16string_view text) override { messages.emplace_back(text); }
  std::vector<std::u16string> messages;
};

// A file's bytes, or what stands there instead.
std::string BytesOf(const std::u16string& path) {
  const std::filesystem::path native(path);
  if (std::filesystem::is_directory(native)) return "(a folder)";
  if (!std::filesystem::exists(native)) return "(nothing)";
  return ReadBytes(path);
}

void MakeReadOnly(const std::u16string& path) {
  std::filesystem::permissions(std::filesystem::path(path),
                               std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
}

// Removes what stands at the path, a read-only file included.
void Clear(const std::u16string& path) {
  std::error_code ignored;
  std::filesystem::permissions(std::filesystem::path(path), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(std::filesystem::path(path), ignored);
}

// The system's words for replacing a read-only file, as a window run shows them: without the
// closing 「。」 of the Japanese system's words.
std::u16string ReadOnlyReason(const ScratchDir& dir) {
  const std::u16string file = dir.Path(u"read-only");
  WriteBytes(file, "x");
  MakeReadOnly(file);
  std::u16string reason = ReplaceFileBytes(file, "y").reason;
  Clear(file);
  if (reason.ends_with(u"。")) reason.pop_back();
  return reason;
}

TEST(WindowRunOutcome, EachFileOutcomeIsToldWithTheBatchRunsStatus) {
  ScratchDir dir;
  const std::u16string exchange = dir.Path(u"JWC_TEMP.TXT");
  const std::u16string dat = dir.Path(u"dimline.dat");
  const std::u16string unreadable = u"設定ファイルを読み込めません（";
  const std::u16string moveItAway =
      u"\ndimline.dat を削除するか名前を変えると、次回から設定を保存します";
  const std::u16string denied = ReadOnlyReason(dir);
  const struct {
    const char* name;
    std::optional<std::string> exchange;  // nothing: no exchange file
    std::function<void()> prepare;        // the settings file, and what else the row needs
    std::u16string settingsMessage;       // shown before the dialog opens
    int status;
    std::vector<std::u16string> messages;  // after the run, in order
    bool isAnswered;
    bool isSettingsKept;
    bool isBatchAlike;  // the batch run on the same files ends with the same status
  } rows[] = {
      {"written", kSelection, [&] { WriteBytes(dat, kTwoLines); }, u"", 0, {}, true, false, true},
      {"no settings file yet", kSelection, [] {}, u"", 0, {}, true, false, true},
      {"a read-only exchange file",
       kSelection,
       [&] {
         WriteBytes(dat, kTwoLines);
         MakeReadOnly(exchange);
       },
       u"",
       1,
       {u"JWC_TEMP.TXT に書き込めません（" + denied + u"）ので作図出来ません"},
       false,
       false,
       true},
      {"a read-only settings file",
       kSelection,
       [&] {
         WriteBytes(dat, kTwoLines);
         MakeReadOnly(dat);
       },
       u"",
       0,
       {u"設定ファイルに保存出来ませんでした（" + denied + u"）\n" + dat +
        u"\ndimline.dat の読み取り専用を外すと次回から保存します"},
       true,
       true,
       true},
      {"a refused selection",
       kNoAttribute,
       [&] { WriteBytes(dat, kTwoLines); },
       u"",
       3,
       {},
       false,
       false,
       true},
      {"no exchange file",
       std::nullopt,
       [&] { WriteBytes(dat, kTwoLines); },
       u"",
       1,
       {},
       false,
       false,
       true},
      {"a settings file with a NUL",
       kSelection,
       [&] { WriteBytes(dat, std::string("120\r\n8\0\r\n", 9)); },
       unreadable + u"形式が違います）ので初期設定で開きます\n" + dat + u" には保存しません" +
           moveItAway,
       0,
       {},
       true,
       true,
       false},
      {"a folder as the settings file",
       kSelection,
       [&] { std::filesystem::create_directory(std::filesystem::path(dat)); },
       unreadable + u"フォルダです）ので初期設定で開きます\n" + dat + u" には保存しません" +
           moveItAway,
       0,
       {},
       true,
       true,
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Clear(dat);
    Clear(exchange);
    if (row.exchange) WriteBytes(exchange, *row.exchange);
    row.prepare();
    const std::string exchangeBefore = BytesOf(exchange);
    const std::string datBefore = BytesOf(dat);

    ToolSession session(dir.Path(u""), dat);
    session.Show();
    EXPECT_EQ(SettingsUnreadMessage(session).value_or(u""), row.settingsMessage);
    OptionControls controls = session.controls();
    controls.textKind = 0;
    ASSERT_FALSE(session.Confirm(controls));
    QuietView view;
    const std::optional<GenerationOutcome> outcome = session.Close(view, session.pos());
    const WindowRunEnd end = EndOfWindowRun(session, outcome);
    EXPECT_EQ(end.status, row.status);
    EXPECT_EQ(end.messages, row.messages);
    EXPECT_EQ(BytesOf(exchange) != exchangeBefore, row.isAnswered);
    if (row.isSettingsKept) {
      EXPECT_EQ(BytesOf(dat), datBefore);
    }
    if (!row.isBatchAlike) continue;

    Clear(exchange);
    Clear(dat);
    if (row.exchange) WriteBytes(exchange, *row.exchange);
    row.prepare();
    const CommandResult batch = RunBatch(
        {u"--batch", u"--folder", dir.Path(u""), u"--settings", dat, u"--set", u"TextKind=0"},
        dir.Path(u"dimline"));
    EXPECT_EQ(batch.status, row.status) << Utf16ToUtf8(batch.err);
  }
  Clear(exchange);
  Clear(dat);
}

// The refusals of the selection keep their confirmation box; every other message a window run
// shows reports a failure.
TEST(WindowRunOutcome, FailuresAreToldApartFromRefusalsOfTheSelection) {
  const struct {
    std::u16string message;
    bool isFailure;
  } cases[] = {
      {RefusalMessage(Refusal::NoLine), false},
      {RefusalMessage(Refusal::NoDimensionAttribute), false},
      {RefusalMessage(Refusal::ZeroLength), false},
      {RefusalMessage(Refusal::NotFinite), true},
      {u"座標を計算出来ませんので作図出来ません\n寸法値と水平線との距離の値を見直して下さい", true},
      {u"JWC_TEMP.TXT を読み込めませんので作図出来ません", true},
      {u"設定ファイルに保存出来ませんでした（Permission denied）\n/tmp/dimline.dat", true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(Utf16ToUtf8(row.message));
    EXPECT_EQ(IsFailureMessage(row.message), row.isFailure);
  }
}

}  // namespace
}  // namespace dimline
