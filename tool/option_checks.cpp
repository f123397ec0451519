/*
 * Decides whether the options in the controls can be used, and stops at the first one that cannot.
 * List and radio indexes are tested against the item counts of the option table, and numeric
 * fields are parsed and tested against a range. CheckConfirmation runs CheckOptions first and
 * looks at the prefix and suffix only once that passes. Nothing is stored or changed here, so the
 * checks can be repeated at will.
 */
#include "tool/option_checks.h"

#include "io/number_read.h"
#include "util/encoding.h"

namespace dimline {

namespace {

// An index the control cannot show counts as no selection, so no later step indexes past a table.
bool IsSelected(int32_t index, OptionControl control) {
  return index >= 0 && index < InfoOf(control).itemCount;
}

}  // namespace

std::optional<CheckFailure> CheckOptions(const OptionControls& c) {
  auto fail = [](OptionControl control, std::u16string_view message) {
    return std::optional<CheckFailure>(CheckFailure{control, std::u16string(message)});
  };
  if (!IsSelected(c.startMark, OptionControl::StartMark))
    return fail(OptionControl::StartMark, u"始点側の端点・矢印を指定して下さい");
  if (!IsSelected(c.endMark, OptionControl::EndMark))
    return fail(OptionControl::EndMark, u"終点側の端点・矢印を指定して下さい");
  // Written as a negated comparison so that a NaN would fail too; `<= 0` would let it through.
  // Text without a number reads as 0 and is refused here.
  if (!(StrToFloatZero(c.markScale) > 0)) {
    return fail(OptionControl::MarkScale, u"端点（点マーカ）の倍率を指定して下さい");
  }
  const double arrowLen = StrToFloatZero(c.arrowLen);
  if (!(arrowLen > 0 && arrowLen <= 1000)) {
    return fail(OptionControl::ArrowLen, u"矢印の長さを入力して下さい");
  }
  const double arrowAngle = StrToFloatZero(c.arrowAngle);
  // Both ends are excluded: 0 and 180 are refused, 179.9 passes.
  if (!(arrowAngle > 0 && arrowAngle < 180)) {
    return fail(OptionControl::ArrowAngle, u"矢印の角度を入力して下さい");
  }
  if (!IsSelected(c.textKind, OptionControl::TextKind))
    return fail(OptionControl::TextKind, u"寸法値の文字種類を指定して下さい");
  if (!IsSelected(c.precision, OptionControl::Precision))
    return fail(OptionControl::Precision, u"寸法値の精度を指定して下さい");
  if (!IsSelected(c.rounding, OptionControl::Rounding))
    return fail(OptionControl::Rounding, u"寸法値の丸め方法を指定して下さい");
  if (!IsSelected(c.zeroShow, OptionControl::ZeroShow)) {
    return fail(OptionControl::ZeroShow, u"寸法値の小数点以下０表示を無しか有りか指定して下さい");
  }
  if (!IsSelected(c.unitKind, OptionControl::UnitKind)) {
    return fail(OptionControl::UnitKind, u"寸法値の単位をmmかｍか指定して下さい");
  }
  // Zero is allowed for this distance and the two after it, so an empty field passes as 0 and only
  // a negative number such as -1 is refused.
  if (!(StrToFloatZero(c.pointGap) >= 0)) {
    return fail(OptionControl::PointGap, u"計測点と寸法補助線の距離\u3000を入力して下さい");
  }
  if (!(StrToFloatZero(c.overshoot) >= 0)) {
    return fail(OptionControl::Overshoot, u"寸法補助線のはみ出し距離\u3000を入力して下さい");
  }
  if (!(StrToFloatZero(c.reverseOverhang) >= 0)) {
    return fail(OptionControl::ReverseOverhang, u"逆矢印の寸法はみだし距離\u3000を入力して下さい");
  }
  if (!IsSelected(c.valuePlace, OptionControl::ValuePlace))
    return fail(OptionControl::ValuePlace, u"寸法値の位置を指定して下さい");
  return std::nullopt;
}

std::optional<CheckFailure> CheckConfirmation(const OptionControls& controls, const TJGdata* JG) {
  std::optional<CheckFailure> failure = CheckOptions(controls);
  if (failure) return failure;
  // Without a drawing state, or with a nonzero MojiCode, the code page test is skipped and any
  // prefix or suffix passes.
  if (JG && !JG->MojiCode) {
    for (OptionControl field : {OptionControl::Prefix, OptionControl::Suffix}) {
      if (!AnsiCanHold(StoredValueOf(controls, field))) {
        return CheckFailure{field, std::u16string(kUnwritableCharacterMessage)};
      }
    }
  }
  return std::nullopt;
}

}  // namespace dimline
