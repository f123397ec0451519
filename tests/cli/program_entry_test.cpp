// The choice between dimline's command line and its window runs, and the last handler that answers
// a refusal of memory no handler of a run answered.
#include "cli/program_entry.h"

#include <gtest/gtest.h>

#include <functional>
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

// Each refusal is told once, by the program's own teller, and no other outcome is.
TEST(RunGuarded, ARefusalOfMemoryIsToldAndEndsWithStatusOneAndOtherwiseTheRunsStatus) {
  const struct {
    const char* name;
    std::function<int()> run;
    int status;
    int told;
  } rows[] = {
      {"a run that ends", [] { return 3; }, 3, 0},
      {"memory refused", []() -> int { throw std::bad_alloc(); }, 1, 1},
      {"a size no string holds",
       [] {
         std::u16string text;
         text.reserve(text.max_size() + 1);
         return 0;
       },
       1, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    int told = 0;
    EXPECT_EQ(RunGuarded(row.run, [&told] { ++told; }), row.status);
    EXPECT_EQ(told, row.told);
  }
}

}  // namespace
}  // namespace dimline
