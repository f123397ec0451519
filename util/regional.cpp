#include "util/regional.h"

#include "util/regional_platform.h"

namespace dimline {
namespace {

NumberSeparators& Current() {
  static NumberSeparators separators = SystemNumberSeparators();
  return separators;
}

}  // namespace

const NumberSeparators& UserSeparators() { return Current(); }

void SetUserSeparators(const NumberSeparators& separators) { Current() = separators; }

}  // namespace dimline
