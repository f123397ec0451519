#include "tool/dim_options.h"

#include "util/number_text.h"

namespace dimline {

DimOptions TakeDimOptions(const OptionControls& controls) {
  DimOptions o;
  o.StartMark = controls.startMark;
  o.EndMark = controls.endMark;
  o.MarkScale = StrToFloatZero(controls.markScale);
  o.ArrowLen = StrToFloatZero(controls.arrowLen);
  o.ArrowAngle = StrToFloatZero(controls.arrowAngle);
  o.TextKind = controls.textKind;
  o.Prefix = controls.prefix;
  o.Suffix = controls.suffix;
  o.Precision = controls.precision;
  o.Rounding = controls.rounding;
  o.ZeroShow = controls.zeroShow;
  o.UnitKind = controls.unitKind;
  o.Comma = controls.comma;
  o.AddUnit = controls.addUnit;
  o.FullWidth = controls.fullWidth;
  o.DimObject = controls.dimObject;
  o.TextGap = StrToFloatZero(controls.textGap);
  o.PointGap = StrToFloatZero(controls.pointGap);
  o.Overshoot = StrToFloatZero(controls.overshoot);
  o.ReverseOverhang = StrToFloatZero(controls.reverseOverhang);
  return o;
}

}  // namespace dimline
