// A refusal of memory answered where it happens: std::bad_alloc from an allocation the system
// refused, or std::length_error from a size no container can hold (one computed from a file's
// bytes). Every place that answers a refusal goes through AnswerRefusal, so that both are caught.
#pragma once

#include <new>
#include <stdexcept>

namespace dimline {

// Runs `run` and returns what it returns; memory refused out of it returns what `answer` gives
// instead. Every other exception passes.
template <class Run, class Answer>
auto AnswerRefusal(Run&& run, Answer&& answer) -> decltype(run()) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return answer();
}

}  // namespace dimline
