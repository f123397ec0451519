// The keyboard's current physical state.
#pragma once

namespace dimline {

// The Escape key is held down now (never on platforms without a keyboard state).
bool EscPressed();

}  // namespace dimline
