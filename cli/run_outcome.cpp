#include "cli/run_outcome.h"

#include <string_view>

#include "cli/exit_status.h"

namespace dimline {
namespace {

// The reasons util/ gives in its own words, in the host's language; the system's reasons come in
// the system's language already.
struct ReasonWords {
  std::u16string_view given;
  std::u16string_view shown;
};
constexpr ReasonWords kReasonWords[] = {
    {u"it is a folder", u"フォルダです"},
    {u"it is not a regular file", u"ファイルではありません"},
    {u"it is not a settings file", u"設定ファイルではありません"},
};

std::u16string ReasonShown(const FileResult& result) {
  if (result.outOfMemory) return u"メモリが足りません";
  for (const ReasonWords& words : kReasonWords) {
    if (result.reason == words.given) return std::u16string(words.shown);
  }
  return result.reason;
}

}  // namespace

int ExitStatusOf(std::optional<GenerationOutcome> outcome) {
  if (!outcome) return kExitWritten;
  switch (*outcome) {
    case GenerationOutcome::Written:
      return kExitWritten;
    case GenerationOutcome::WriteFailed:
    case GenerationOutcome::ReadFailed:
      return kExitFileFailed;
    case GenerationOutcome::Refused:
      return kExitRefused;
  }
  return kExitFileFailed;
}

std::optional<std::u16string> SettingsUnreadMessage(const ToolSession& session) {
  const FileResult& read = session.settingsRead();
  if (read) return std::nullopt;
  return u"設定ファイルを読み込めません（" + ReasonShown(read) + u"）ので初期設定で開きます\n" +
         session.datFile() + u" には保存しません";
}

WindowRunEnd EndOfWindowRun(const ToolSession& session, std::optional<GenerationOutcome> outcome) {
  WindowRunEnd end;
  end.status = ExitStatusOf(outcome);
  if (outcome == GenerationOutcome::WriteFailed) {
    end.messages.push_back(u"JWC_TEMP.TXT に書き込めません（" +
                           ReasonShown(session.exchangeWritten()) + u"）ので作図出来ません");
  }
  // A settings file that could not be read was told of before the dialog opened and is kept.
  if (session.settingsRead() && !session.settingsSaved()) {
    end.messages.push_back(u"設定ファイルに保存出来ませんでした（" +
                           ReasonShown(session.settingsSaved()) + u"）\n" + session.datFile());
  }
  return end;
}

}  // namespace dimline
