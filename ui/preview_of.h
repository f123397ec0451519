// The preview of what OK would write: the picture of the answer (view/dimension_preview.h) with
// the notes of the fields that count as 0 and of a chain, or the message OK would show.
#pragma once

#include <utility>

#include "tool/pending_answer.h"
#include "view/dimension_preview.h"

namespace dimline {

inline PreviewResult PreviewOf(const DimensionPreview& preview, PendingAnswer answer) {
  PreviewResult result;
  if (answer.bytes) {
    result = preview.Compose(*answer.bytes, AnswerLines{std::move(answer.extensionLines),
                                                        std::move(answer.dimensionLines)});
  }
  result.isDimensionObject = answer.isDimensionObject;
  result.notes = std::move(answer.notes);
  result.message = std::move(answer.message);
  return result;
}

}  // namespace dimline
