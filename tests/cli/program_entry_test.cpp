// The choice between dimline's command line and its window runs, and the last handler that answers
// a refusal of memory no handler of a run answered.
#include "cli/program_entry.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string>
#include <vector>

namespace dimline {
namespace {

TEST(ChooseDimlineRun, WindowRunsOnlyWithoutArgumentsOrWithRepeatAlone) {
  using Args = std::optional<std::vector<std::u16string>>;
  const struct {
    const char* name;
    Args args;
    DimlineRun run;
  } rows[] = {
      {"no argument", Args(std::in_place), DimlineRun::Dialog},
      {"--repeat alone", Args({u"--repeat"}), DimlineRun::Repeat},
      {"--batch", Args({u"--batch"}), DimlineRun::Command},
      {"--repeat with --batch", Args({u"--repeat", u"--batch"}), DimlineRun::Command},
      {"--repeat with another argument", Args({u"--repeat", u"x"}), DimlineRun::Command},
      {"an unknown argument", Args({u"--help"}), DimlineRun::Command},
      {"arguments that are not text", std::nullopt, DimlineRun::Command},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ChooseDimlineRun(row.args), row.run);
  }
}

TEST(RunGuarded, ARefusalOfMemoryEndsWithStatusOneAndOtherwiseTheRunsStatus) {
  EXPECT_EQ(RunGuarded(kDimlineNoMemory, [] { return 3; }), 3);
  EXPECT_EQ(RunGuarded(kDimlineNoMemory, []() -> int { throw std::bad_alloc(); }), 1);
  EXPECT_EQ(RunGuarded(kDimlineNoMemory,
                       [] {
                         std::u16string text;
                         text.reserve(text.max_size() + 1);
                         return 0;
                       }),
            1);
}

}  // namespace
}  // namespace dimline
