#include "tool/pending_answer.h"

#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "host/answer_file.h"
#include "io/number_read.h"
#include "tool/generation.h"
#include "tool/run_sequence.h"
#include "tool/run_view.h"
#include "util/refusal.h"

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

// The gap fields as the dialog labels them.
constexpr struct {
  std::u16string_view label;
  std::u16string OptionControls::*field;
} kGapFields[] = {
    {u"寸法値と水平線との距離", &OptionControls::textGap},
    {u"計測点と寸法補助線の距離", &OptionControls::pointGap},
    {u"寸法補助線のはみ出し距離", &OptionControls::overshoot},
    {u"逆矢印の寸法はみだし距離", &OptionControls::reverseOverhang},
};

// Whether the text counts as 0 only because it spells no number: a spelling of zero ("0",
// "-0.00", "0e5") holds one.
bool HoldsNoNumber(std::u16string_view text) {
  if (StrToFloatZero(text) != 0) return false;
  size_t start = 0;
  while (start < text.size() && text[start] == u' ') ++start;
  if (start < text.size() && (text[start] == u'+' || text[start] == u'-')) ++start;
  const std::u16string_view rest = text.substr(start);
  if (rest.empty() || !((rest[0] >= u'0' && rest[0] <= u'9') || rest[0] == u'.')) return true;
  // A digit before it makes a spelling of zero a number that is not 0.
  return StrToFloatZero(u"1" + std::u16string(rest)) == 0;
}

}  // namespace

std::vector<std::u16string> NotANumberNotes(const OptionControls& controls) {
  std::vector<std::u16string> notes;
  for (const auto& gap : kGapFields) {
    if (HoldsNoNumber(controls.*gap.field)) {
      notes.push_back(std::u16string(gap.label) + u"は数値ではないので 0 として作図します");
    }
  }
  return notes;
}

PendingAnswer AnswerOkWouldWrite(TJGdata& JG, bool isRead, const OptionControls& controls) {
  // Memory refused while the answer is made shows no answer; OK meets the refusal itself.
  PendingAnswer answer;
  bool isChecked = false;
  AnswerRefusal(
      [&] {
        if (std::optional<CheckFailure> failure = CheckConfirmation(controls, &JG)) {
          answer.message = std::move(failure->message);
          return;
        }
        answer.notes = NotANumberNotes(controls);
        if (!isRead) {
          answer.message = kUnreadableExchangeMessage;
          return;
        }
        isChecked = true;
      },
      [&] { answer = PendingAnswer{}; });
  if (!isChecked) return answer;
  // The generation runs as a trial of the drawing state, which puts back all it changes.
  const bool isTried = JG.Trial([&] {
    AnswerRefusal(
        [&] {
          // The plan before the generation lengthens the selected line: it says what the answer
          // sends.
          const DimOptions options = TakeDimOptions(controls);
          const std::variant<DimensionPlan, Refusal> plan = PlanDimension(JG, options);
          KeptMessageView view;
          if (GenerateAnswer(JG, controls, view)) {
            answer.message = std::move(view.message);
          } else {
            std::string bytes;
            if (AnswerBytes(JG, bytes)) answer.bytes = std::move(bytes);
            answer.isDimensionObject = options.DimObject;
            const DimensionPlan* planned = std::get_if<DimensionPlan>(&plan);
            answer.extensionLines = planned && planned->secondLine ? 2 : 1;
          }
        },
        [&] { answer = PendingAnswer{}; });
  });
  if (!isTried) return PendingAnswer{};
  return answer;
}

}  // namespace dimline
