// The user's regional number separators, for numbers shown on the drawing.
#pragma once

namespace dimline {

struct NumberSeparators {
  char16_t decimal = u'.';
  char16_t thousands = u',';
};

// Read once from the user's settings (Windows); full stop and comma elsewhere.
const NumberSeparators& UserSeparators();
// Replaces the separators for the rest of the process (tests and the batch run use it).
void SetUserSeparators(const NumberSeparators& separators);

}  // namespace dimline
