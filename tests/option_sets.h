// Options for the tests as NAME=VALUE, the way `dimline --batch --set` spells them.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tool/option_controls.h"

namespace dimline::test {

using Sets = std::vector<std::u16string>;

// `base` with each of `sets` applied as the settings file stores it.
inline OptionControls ControlsOf(const Sets& sets, OptionControls base = {}) {
  for (const std::u16string& set : sets) {
    const size_t equals = set.find(u'=');
    const std::optional<OptionControl> option = FindOptionByName(set.substr(0, equals));
    EXPECT_TRUE(option.has_value()) << std::string(set.begin(), set.end());
    if (option) ApplyStoredValue(base, *option, set.substr(equals + 1));
  }
  return base;
}

}  // namespace dimline::test
