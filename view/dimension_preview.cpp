#include "view/dimension_preview.h"

#include <string_view>
#include <utility>

#include "host/jg_internals.h"
#include "tool/generation.h"
#include "tool/option_checks.h"
#include "tool/run_sequence.h"
#include "tool/run_view.h"
#include "util/encoding.h"
#include "util/file_system.h"
#include "util/refusal.h"
#include "util/text.h"
#include "view/compose_view.h"

namespace dimline {

namespace {

// The generation's view while nothing is on screen: no status, and the message it would show
// kept.
class KeptMessageView final : public RunView {
 public:
  void ShowStatus(std::u16string_view) override {}
  void ShowMessage(std::u16string_view text) override { message = text; }

  std::u16string message;
};

// The lines sent, as SaveTempFile writes them: each followed by CR LF, in UTF-8 with its
// byte-order mark when the host's file was UTF-8, in the ANSI code page otherwise.
std::string EncodedAnswer(const TJGdata& JG) {
  std::u16string text;
  if (JG.SentLineN() <= 0) {
    text = u"hq\r\n";
  } else {
    for (int32_t i = 0; i < JG.SentLineN(); ++i) {
      text += JG.SentLine(i);
      text += u"\r\n";
    }
  }
  if (JG.MojiCode) return "\xEF\xBB\xBF" + Utf16ToUtf8(text);
  return Utf16ToAnsi(text);
}

// An answer that begins with "hd" replaces the host's selection, which then shows in grey.
bool BeginsWithHd(const TJGdata& JG) {
  return JG.SentLineN() > 0 && StripBlanks(JG.SentLine(0)) == u"hd";
}

}  // namespace

DimensionPreview::DimensionPreview(std::optional<std::string> hostBytes)
    : hostBytes_(std::move(hostBytes)), host_(std::make_unique<TJGdata>()) {
  // Bytes the reader refuses are an exchange file that could not be read.
  if (hostBytes_ && !ParseTempText(*host_, *hostBytes_)) {
    hostBytes_.reset();
    host_ = std::make_unique<TJGdata>();
  }
}

DimensionPreview::~DimensionPreview() = default;

std::optional<std::string> DimensionPreview::KeepBytes(const std::u16string& exchangePath) {
  std::optional<std::string> bytes;
  if (exchangePath.empty()) return bytes;
  const FileResult result =
      ReadFileBytes(exchangePath, [&bytes](std::string_view content) { bytes.emplace(content); });
  if (!result) bytes.reset();
  return bytes;
}

DimensionPreview::Answer DimensionPreview::Generate(const OptionControls& controls) const {
  // A fresh drawing state stands for the one read when the dialog opened, when the file could
  // not be read, as OK then checks against it.
  if (std::optional<CheckFailure> failure = CheckConfirmation(controls, host_.get())) {
    return Answer{std::nullopt, std::move(failure->message)};
  }
  if (!hostBytes_) return Answer{std::nullopt, std::u16string(kUnreadableExchangeMessage)};
  TJGdata JG;
  ParseTempText(JG, *hostBytes_);
  JG.S_Init();
  KeptMessageView view;
  if (GenerateAnswer(JG, controls, view)) return Answer{std::nullopt, std::move(view.message)};
  return Answer{EncodedAnswer(JG), {}, BeginsWithHd(JG)};
}

std::optional<std::string> DimensionPreview::AnswerBytes(const OptionControls& controls) const {
  return Generate(controls).bytes;
}

PreviewResult DimensionPreview::Compute(const OptionControls& controls) const {
  // A selection too large for the memory left shows an empty panel; OK reports it.
  return AnswerRefusal(
      [&] {
        PreviewResult result;
        Answer answer = Generate(controls);
        if (!answer.bytes) {
          result.message = std::move(answer.message);
          return result;
        }
        TJGdata drawing;
        ParseTempText(drawing, *answer.bytes);
        result.scene = ComposeView(drawing, host_.get(), answer.replacesSelection);
        return result;
      },
      [] { return PreviewResult{}; });
}

}  // namespace dimline
