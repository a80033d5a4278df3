/*
 * Runs added animations at once and holds their completions until the transition finishes.
 */
#include "platform/ui/TransitionCoordinator.h"

#include <utility>

namespace platform::ui {

bool TransitionCoordinator::animateAlongsideTransition(const Animation& animation, Completion completion) {
  if (animation) animation();
  if (completion) completions_.push_back(std::move(completion));
  return true;
}

void TransitionCoordinator::finish(bool cancelled) {
  // The list is emptied first, so a completion added during the loop waits for the next finish.
  auto completions = std::move(completions_);
  completions_.clear();
  for (const auto& completion : completions) completion(cancelled);
}

}  // namespace platform::ui
