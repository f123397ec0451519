// What OK would write with the controls as they stand, without writing anything: the answer's
// bytes, exactly as the exchange file would receive them, or the message OK would show instead.
// The dialog's preview asks it at each change; the generation runs in the drawing state the
// session read and is then taken back, so that the file is read once and OK finds that state as
// it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/jg_data.h"
#include "tool/dim_options.h"
#include "tool/generation.h"

namespace dimline {

struct PendingAnswer {
  std::optional<std::string> bytes;  // the answer; nothing when OK would write nothing
  std::u16string message;            // what OK would show instead; empty with an answer
  // The places of the answer's extension lines, which lie outside the dimension itself, and of
  // its dimension lines, among the line entities it sends (0 the first).
  std::vector<int32_t> extensionLines;
  std::vector<int32_t> dimensionLines;
  bool isDimensionObject = false;  // the dimension goes as one dimension object
  // A sentence for each numeric field that counts as 0 because it holds no number, then, for a
  // chain, how many dimensions it draws and which measured points it leaves out.
  std::vector<std::u16string> notes;
};

// The answer OK would write from `JG` (the exchange file as read; `isRead` false when it could
// not be read, `JG` then at its initial values) with `controls`: OK's checks, then the
// generation. Until a text style is chosen, the host's current style stands in for it and the
// check's message is the first note; options whose numbers cannot be computed give OK's message
// naming the field to mend (tool/computable_fields.h). `JG` is left as it was. Memory refused on
// the way gives neither bytes nor message.
PendingAnswer AnswerOkWouldWrite(TJGdata& JG, bool isRead, const OptionControls& controls);

// The note for each of the gap fields that counts as 0 because it holds no number (letters,
// nothing, full-width digits): 「<label>は数値ではないので 0 として作図します」.
std::vector<std::u16string> NotANumberNotes(const OptionControls& controls);

// The sentences on a chain's answer: 「直列寸法 N 区間を作図します」, then one for the measured
// points on the selected line's own line and one for those at the place of another, when there are
// any. Nothing for a single dimension.
std::vector<std::u16string> ChainNotes(const AnswerOutline& outline);

}  // namespace dimline
