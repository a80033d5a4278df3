#pragma once

namespace platform::ui {

// Who answers for a navigation bar: the navigation controller that manages it, or whoever a
// stand-alone bar names. The headless bar asks it nothing yet; holding the role is what counts.
class NavigationBarDelegate {
 public:
  virtual ~NavigationBarDelegate() = default;
};

}  // namespace platform::ui
