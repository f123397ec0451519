// The tool's work: from the selected extension line, the measured point and the point through
// which the dimension line runs, the lengthened extension line, a second extension line, the
// dimension line with its value text (or one dimension object) and the end marks, written back
// into the exchange file. PlanDimension computes everything as plain values; RunGaibuProc sends
// the plan and saves the exchange file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "host/jg_data.h"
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

struct DimensionPlan {
  double s = 0;              // scale of the current layer group
  double theta = 0;          // direction of the dimension line in degrees, 0 <= theta < 180
  bool isExchanged = false;  // P1 is the stored end (x2, y2)
  PlanePoint P1, P2;         // the selected line's ends in the current group's units
  PlanePoint Q2, Q3;         // the measured point, the point the dimension line runs through
  PlanePoint D1, D2;         // ends of the dimension line: on the selected line, at the second
  double yQ2 = 0, yQ3 = 0, yP2 = 0;  // Q2, Q3, P2 turned back about P1: their y values
  double len = 0;                    // distance of D1 and D2
  // The selected line's new stored coordinates (its own group's units) after lengthening;
  // equal to the read ones when no end moved.
  LineSegment stored;
  std::optional<LineSegment> secondLine;  // the extension line at the measured point
  DimOptions options;                     // as taken, the four gap lengths multiplied by s
  std::u16string text;                    // the value text
  TextStyle style;
  double textWidth = 0;       // estimated, millimetres on paper
  double alpha = 0;           // text direction in degrees
  ValuePlacement placement;   // whether the value stands in the middle or beyond an end
  PlanePoint T;               // start point of the text
  double dirX = 0, dirY = 0;  // direction vector of the text
  EndMarksPlan marks;
};

// Steps up to the refusals and every value the commands need; reads JG but changes nothing. A
// plan holding a number that is not finite is refused, so that the host never receives one.
std::variant<DimensionPlan, Refusal> PlanDimension(const TJGdata& JG, const DimOptions& options);

// What a run of the generation did.
enum class GenerationOutcome {
  Written,      // the commands were written into the exchange file
  WriteFailed,  // the commands were made but the exchange file could not be replaced
  Refused,      // the plan was refused (a Refusal, whose message the view was shown)
  ReadFailed,   // the exchange file could not be read; the generation did not run
};

// The generation without the exchange file: takes the options from the controls, plans, and on
// a refusal shows its message and returns it without sending anything. Otherwise shows its
// progress, writes the lengthened selected line back into JG.EntLine[0] and sends every command
// into JG's output.
std::optional<Refusal> GenerateAnswer(TJGdata& JG, const OptionControls& controls, RunView& view);

// GenerateAnswer, then, unless it refused, saves the exchange file `exchangePath`; `written`
// says why saving failed.
GenerationOutcome RunGaibuProc(TJGdata& JG, const OptionControls& controls,
                               const std::u16string& exchangePath, RunView& view);
GenerationOutcome RunGaibuProc(TJGdata& JG, const OptionControls& controls,
                               const std::u16string& exchangePath, RunView& view,
                               FileResult& written);

}  // namespace dimline
