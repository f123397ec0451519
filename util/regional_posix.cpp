#include "util/regional_platform.h"

namespace dimline {

// Without a desktop locale to ask, numbers use the separators of Japanese settings.
NumberSeparators SystemNumberSeparators() { return NumberSeparators{u'.', u','}; }

}  // namespace dimline
