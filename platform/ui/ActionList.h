#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::ui {

// The target-actions of a control, bar item or gesture recogniser. A target is held weakly, as
// the platform does, so a screen that wires its own views to itself forms no cycle; an action
// whose target is gone does nothing.
template <class Sender>
class ActionList {
 public:
  using Action = std::function<void(Sender&)>;

  template <class Target>
  static Action bind(const std::shared_ptr<Target>& target, void (Target::*method)(Sender&)) {
    return [weak = std::weak_ptr<Target>(target), method](Sender& sender) {
      if (auto strong = weak.lock()) ((*strong).*method)(sender);
    };
  }
  template <class Target>
  static Action bind(const std::shared_ptr<Target>& target, void (Target::*method)()) {
    return [weak = std::weak_ptr<Target>(target), method](Sender&) {
      if (auto strong = weak.lock()) ((*strong).*method)();
    };
  }

  void add(Action action) {
    if (action) actions_.push_back(std::move(action));
  }
  void removeAll() { actions_.clear(); }
  bool empty() const { return actions_.empty(); }

  // Runs a copy of the list, so that an action may add or remove actions.
  void send(Sender& sender) const {
    auto actions = actions_;
    for (auto& action : actions) action(sender);
  }

 private:
  std::vector<Action> actions_;
};

}  // namespace platform::ui
