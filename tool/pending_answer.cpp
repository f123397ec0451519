#include "tool/pending_answer.h"

#include <optional>
#include <string_view>
#include <utility>

#include "host/answer_file.h"
#include "io/number_read.h"
#include "io/number_write.h"
#include "tool/computable_fields.h"
#include "tool/generation.h"
#include "tool/option_checks.h"
#include "tool/option_controls.h"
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

// The gap fields, in the dialog's order.
constexpr struct {
  OptionControl control;
  std::u16string OptionControls::*field;
} kGapFields[] = {
    {OptionControl::TextGap, &OptionControls::textGap},
    {OptionControl::PointGap, &OptionControls::pointGap},
    {OptionControl::Overshoot, &OptionControls::overshoot},
    {OptionControl::ReverseOverhang, &OptionControls::reverseOverhang},
};

// Whether the text counts as 0 only because it spells no number: a spelling of zero ("0",
// "-0.00", "0e5") holds one.
bool HoldsNoNumber(std::u16string_view text) { return !ReadReal(text).has_value(); }

// Until a text style is chosen, the host's current style (the first item) stands in for it, so
// that the first start shows a picture; the check's words are said below it, and OK still
// refuses. Nothing when a style is chosen, or when the stand-in shows no picture either (another
// check fails, or the generation refuses): the panel then shows what OK would say first.
std::optional<PendingAnswer> AnswerWithStandInStyle(TJGdata& JG, bool isRead,
                                                    const OptionControls& controls) {
  return AnswerRefusal(
      [&]() -> std::optional<PendingAnswer> {
        const std::optional<CheckFailure> failure = CheckConfirmation(controls, &JG);
        if (!failure || failure->control != OptionControl::TextKind) return std::nullopt;
        OptionControls standIn = controls;
        standIn.textKind = 0;
        PendingAnswer answer = AnswerOkWouldWrite(JG, isRead, standIn);
        if (!answer.bytes) return std::nullopt;
        answer.notes.insert(answer.notes.begin(), failure->message);
        return answer;
      },
      [] { return std::optional<PendingAnswer>(PendingAnswer{}); });
}

}  // namespace

std::vector<std::u16string> NotANumberNotes(const OptionControls& controls) {
  std::vector<std::u16string> notes;
  for (const auto& gap : kGapFields) {
    if (HoldsNoNumber(controls.*gap.field)) {
      notes.push_back(std::u16string(FieldLabel(gap.control)) +
                      u"は数値ではないので 0 として作図します");
    }
  }
  return notes;
}

std::vector<std::u16string> ChainNotes(const AnswerOutline& outline) {
  std::vector<std::u16string> notes;
  if (outline.measuredPoints <= 1) return notes;
  notes.push_back(u"直列寸法 " + IntToText(outline.segments) + u" 区間を作図します");
  if (outline.skippedOnLine > 0) {
    notes.push_back(u"寸法補助線上の計測点 " + IntToText(outline.skippedOnLine) + u" つを除きます");
  }
  if (outline.skippedRepeated > 0) {
    notes.push_back(u"同じ位置の計測点 " + IntToText(outline.skippedRepeated) + u" つを除きます");
  }
  return notes;
}

PendingAnswer AnswerOkWouldWrite(TJGdata& JG, bool isRead, const OptionControls& controls) {
  if (std::optional<PendingAnswer> standIn = AnswerWithStandInStyle(JG, isRead, controls)) {
    return std::move(*standIn);
  }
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
          KeptMessageView view;
          AnswerOutline outline;
          if (const std::optional<Refusal> refusal = GenerateAnswer(JG, controls, view, &outline)) {
            answer.message = std::move(view.message);
            // OK names the field to mend, and so does the panel.
            if (*refusal == Refusal::NotFinite) {
              if (std::optional<UncomputableOptions> uncomputable =
                      FindUncomputable(JG, controls)) {
                answer.message = std::move(uncomputable->message);
              }
            }
          } else {
            std::string bytes;
            if (AnswerBytes(JG, bytes)) answer.bytes = std::move(bytes);
            answer.isDimensionObject = TakeDimOptions(controls).DimObject;
            answer.extensionLines = std::move(outline.extensionLines);
            answer.dimensionLines = std::move(outline.dimensionLines);
            std::vector<std::u16string> chain = ChainNotes(outline);
            answer.notes.insert(answer.notes.end(), chain.begin(), chain.end());
          }
        },
        [&] { answer = PendingAnswer{}; });
  });
  if (!isTried) return PendingAnswer{};
  return answer;
}

}  // namespace dimline
