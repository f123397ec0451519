// The edge of every window procedure of ui/: an exception may not unwind through the system's
// dispatch of messages, so memory refused while a message is handled ends there. The run's
// message loop then ends, and the run passes the refusal on to the program's last handler, which
// tells it and ends the program with status 1.
#pragma once

#include <windows.h>

#include "util/refusal.h"

namespace dimline {

// Notes that memory was refused in a window procedure and asks the message loop to end.
void NoteRefusalAtWindowEdge() noexcept;

// Throws std::bad_alloc when a refusal was noted at a window's edge; the message loop's owner
// calls it once its loop has ended.
void PassOnRefusalAtWindowEdge();

// Runs a window procedure's handling of one message; memory refused in it is noted and the
// message is answered with 0.
template <class Handle>
LRESULT AtWindowEdge(const Handle& handle) noexcept {
  return AnswerRefusal(handle, []() -> LRESULT {
    NoteRefusalAtWindowEdge();
    return 0;
  });
}

}  // namespace dimline
