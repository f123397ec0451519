// The platform's own answer for the user's number separators, read once by UserSeparators().
#pragma once

#include "util/regional.h"

namespace dimline {

NumberSeparators SystemNumberSeparators();

}  // namespace dimline
