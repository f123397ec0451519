#include <new>

#include "ui/window_edge.h"

namespace dimline {
namespace {

// One GUI thread: a plain flag.
bool isRefusedAtWindowEdge = false;

}  // namespace

void NoteRefusalAtWindowEdge() noexcept {
  isRefusedAtWindowEdge = true;
  PostQuitMessage(0);
}

void PassOnRefusalAtWindowEdge() {
  if (!isRefusedAtWindowEdge) return;
  isRefusedAtWindowEdge = false;
  throw std::bad_alloc();
}

}  // namespace dimline
