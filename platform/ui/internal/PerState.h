#pragma once

#include <map>
#include <optional>

#include "platform/ui/Control.h"

namespace platform::ui {

// A control property set per state; a state without its own value shows the normal one.
template <class T>
class PerState {
 public:
  void set(ControlState state, std::optional<T> value) {
    if (value) {
      values_.insert_or_assign(state, std::move(*value));
    } else {
      values_.erase(state);
    }
  }
  std::optional<T> get(ControlState state) const {
    auto found = values_.find(state);
    if (found == values_.end()) found = values_.find(ControlState::normal);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::map<ControlState, T> values_;
};

}  // namespace platform::ui
