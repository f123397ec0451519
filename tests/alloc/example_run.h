// The repository's example exchange file and what the batch run answers to it, refused nothing:
// the reference the refusal tests compare their runs with.
#pragma once

#include <string>

#include "alloc/child_run.h"

namespace dimline::test {

// examples/JWC_TEMP.TXT, as the host wrote it.
std::string ExampleBytes();

struct ExampleRun {
  std::string answer;    // the exchange file after the run
  std::string settings;  // the settings file it saved
};

// Runs `dimline --batch --set TextKind=0` on the example in the scratch folder's run folder, in a
// child process refused nothing.
ExampleRun AnswerTheExample(const Scratch& scratch);

}  // namespace dimline::test
