#pragma once

#include <memory>

namespace platform::ui {

class SplitViewController;
class ViewController;
enum class SplitViewDisplayMode;

class SplitViewControllerDelegate {
 public:
  virtual ~SplitViewControllerDelegate() = default;

  // The split view turns compact: true when the delegate has dealt with `secondary` and it can
  // go; false keeps it for when both columns fit again.
  virtual bool collapseSecondary(SplitViewController&, const std::shared_ptr<ViewController>& /*secondary*/,
                                 const std::shared_ptr<ViewController>& /*primary*/) {
    return false;
  }
  // The columns are about to show in `displayMode`.
  virtual void willChangeTo(SplitViewController&, SplitViewDisplayMode /*displayMode*/) {}
};

}  // namespace platform::ui
