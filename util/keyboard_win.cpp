#include <windows.h>

#include "util/keyboard.h"

namespace dimline {

// The physical key state, not a queued key press: the long loops poll it to let the user stop.
bool EscPressed() { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

}  // namespace dimline
