// The tool's work: from the selected extension line, the measured point and the point through
// which the dimension line runs, the lengthened extension line, a second extension line, the
// dimension line with its value text (or one dimension object) and the end marks, written back
// into the exchange file; with further measured points, a chain of such dimensions in one answer.
// PlanDimension computes everything as plain values; RunGaibuProc sends the plan and saves the
// exchange file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/jg_data.h"
#include "tool/chain_plan.h"
#include "tool/dim_options.h"
#include "tool/end_marks.h"
#include "tool/run_view.h"
#include "tool/value_place.h"
#include "tool/value_text.h"

namespace dimline {

// Why the generation drew nothing.
enum class Refusal {
  NoLine,                // the selection holds no line
  NoDimensionAttribute,  // the selected line lacks the dimension attribute (bit 4)
  ZeroLength,            // the dimension would measure 0
  NotFinite,             // a computed number is not finite (a scale of 0, a huge gap)
};

// The message shown for a refusal.
std::u16string RefusalMessage(Refusal refusal);

// One dimension of the chain: from its neighbour towards the selected line to its measured point.
struct SegmentPlan {
  MeasuredPoint point;              // the measured point (M) and its number
  std::optional<size_t> neighbour;  // the segment ending at D1; none: D1 is on the selected line
  PlanePoint D1, D2;  // ends of the dimension line: at the neighbour (or the selected line), at M
  double yQ2 = 0;     // M turned back about P1: its y value
  double len = 0;     // distance of D1 and D2
  std::optional<LineSegment> secondLine;  // the extension line at the measured point
  std::u16string text;                    // the value text
  double textWidth = 0;                   // estimated, millimetres on paper
  FreeEnds free;                          // which ends are ends of the whole chain
  ValuePlacement placement;               // in the middle, beyond an end, or lifted
  int32_t row = 1;                        // the value's row: 1 on the line, 2 and up when lifted
  PlanePoint T;                           // start point of the text
  EndMarksPlan marks;
};

struct DimensionPlan {
  double s = 0;              // scale of the current layer group
  double theta = 0;          // direction of the dimension line in degrees, 0 <= theta < 180
  bool isExchanged = false;  // P1 is the stored end (x2, y2)
  PlanePoint P1, P2;         // the selected line's ends in the current group's units
  PlanePoint Q3;             // the point the dimension lines run through
  double yQ3 = 0, yP2 = 0;   // Q3 and P2 turned back about P1: their y values
  // The selected line's new stored coordinates (its own group's units) after lengthening;
  // equal to the read ones when no end moved.
  LineSegment stored;
  DimOptions options;  // as taken, the four gap lengths multiplied by s
  TextStyle style;
  double alpha = 0;           // text direction in degrees
  double dirX = 0, dirY = 0;  // direction vector of the text
  // One segment per measured point kept, in the order of the points; a single dimension has one.
  std::vector<SegmentPlan> segments;
  int measuredPoints = 0;   // point 2 and the further points the file gave
  int skippedOnLine = 0;    // measured points on the selected line's own line
  int skippedRepeated = 0;  // measured points at the place of one kept before
};

// Steps up to the refusals and every value the commands need, for point 2 and each further
// measured point the file gave; reads JG but changes nothing. A plan holding a number that is not
// finite is refused, so that the host never receives one.
std::variant<DimensionPlan, Refusal> PlanDimension(const TJGdata& JG, const DimOptions& options);

// What a run of the generation did.
enum class GenerationOutcome {
  Written,      // the commands were written into the exchange file
  WriteFailed,  // the commands were made but the exchange file could not be replaced
  Refused,      // the plan was refused (a Refusal, whose message the view was shown)
  ReadFailed,   // the exchange file could not be read; the generation did not run
};

// What an answer holds, for a picture of it: the places of its extension lines and of its
// dimension lines among the line entities it sends (0 the first; a dimension object is no line),
// and the measured points given, the chain's segments and the points it left out.
struct AnswerOutline {
  std::vector<int32_t> extensionLines;
  std::vector<int32_t> dimensionLines;
  int measuredPoints = 0;  // point 2 and the further points the file gave
  int segments = 0;
  int skippedOnLine = 0;
  int skippedRepeated = 0;
};

// The generation without the exchange file: takes the options from the controls, plans, and on
// a refusal shows its message and returns it without sending anything. Otherwise shows its
// progress, writes the lengthened selected line back into JG.EntLine[0] and sends every command
// into JG's output; `outline`, when given, receives what the answer holds.
std::optional<Refusal> GenerateAnswer(TJGdata& JG, const OptionControls& controls, RunView& view,
                                      AnswerOutline* outline = nullptr);

// GenerateAnswer, then, unless it refused, saves the exchange file `exchangePath`; `written`
// says why saving failed.
GenerationOutcome RunGaibuProc(TJGdata& JG, const OptionControls& controls,
                               const std::u16string& exchangePath, RunView& view);
GenerationOutcome RunGaibuProc(TJGdata& JG, const OptionControls& controls,
                               const std::u16string& exchangePath, RunView& view,
                               FileResult& written);

}  // namespace dimline
