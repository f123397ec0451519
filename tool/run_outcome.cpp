#include "tool/run_outcome.h"

#include <string_view>
#include <utility>

#include "tool/exit_status.h"
#include "util/file_system.h"

namespace dimline {
namespace {

// The reason inside the message's brackets, in the host's language: the words for what util/ and
// the settings file tell by their flags (the message that names the settings file already says
// 設定ファイル, so its reason does not), else the system's own words, which come in its language
// already, without the full stop they end in.
std::u16string ReasonShown(const FileResult& result) {
  if (result.outOfMemory) return u"メモリが足りません";
  if (result.isFolder) return u"フォルダです";
  if (result.notRegular) return u"ファイルではありません";
  if (result.notText) return u"形式が違います";
  if (result.reason == kSettingsLineTooLong) return u"1 行が 1 MiB を超えます";
  std::u16string reason = result.reason;
  while (!reason.empty() && (reason.back() == u'。' || reason.back() == u'.')) reason.pop_back();
  return reason;
}

// The file's name without its folder, as the remedies name it: dimline.dat.
std::u16string NameOf(const std::u16string& path) {
  size_t start = path.size();
  while (start > 0 && !IsPathSeparator(path[start - 1])) --start;
  return path.substr(start);
}

}  // namespace

bool IsFailureMessage(std::u16string_view message) {
  for (Refusal refusal : {Refusal::NoLine, Refusal::NoDimensionAttribute, Refusal::ZeroLength}) {
    if (message == RefusalMessage(refusal)) return false;
  }
  return true;
}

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
  std::u16string message = u"設定ファイルを読み込めません（" + ReasonShown(read) +
                           u"）ので初期設定で開きます\n" + session.datFile() + u" には保存しません";
  // Memory refused once may be there the next time; whatever else stands in the file's place
  // keeps standing there until the user moves it away.
  if (!read.outOfMemory) {
    message += u"\n" + NameOf(session.datFile()) +
               u" を削除するか名前を変えると、次回から設定を保存します";
  }
  return message;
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
    const FileResult& saved = session.settingsSaved();
    std::u16string message =
        u"設定ファイルに保存出来ませんでした（" + ReasonShown(saved) + u"）\n" + session.datFile();
    if (saved.readOnly) {
      message += u"\n" + NameOf(session.datFile()) + u" の読み取り専用を外すと次回から保存します";
    }
    end.messages.push_back(std::move(message));
  }
  return end;
}

}  // namespace dimline
