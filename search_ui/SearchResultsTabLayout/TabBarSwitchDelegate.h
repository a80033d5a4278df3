#pragma once

namespace searchkit {

// Told that the pager's current page changed.
class TabBarSwitchDelegate {
 public:
  virtual ~TabBarSwitchDelegate() = default;

  virtual void tabBarSwitched(int newIndex) = 0;
};

}  // namespace searchkit
