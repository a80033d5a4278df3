#pragma once

#include <functional>
#include <vector>

namespace platform::ui {

// The running screen transition, as the presented screen sees it: animations added alongside
// happen at once, and their completions run when the transition ends.
class TransitionCoordinator {
 public:
  using Animation = std::function<void()>;
  using Completion = std::function<void(bool cancelled)>;

  // Always true: the transition is running while anyone can ask for the coordinator.
  bool animateAlongsideTransition(const Animation& animation, Completion completion);
  // Called by the presentation machinery once the transition is over.
  void finish(bool cancelled);

 private:
  std::vector<Completion> completions_;
};

}  // namespace platform::ui
