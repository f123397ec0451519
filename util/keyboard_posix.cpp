#include "util/keyboard.h"

namespace dimline {

// A console or test run has no key state to poll, so the key is never down.
bool EscPressed() { return false; }

}  // namespace dimline
