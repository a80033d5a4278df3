#pragma once

#include <memory>

#include "platform/ui/SplitViewController.h"
#include "platform/ui/SplitViewControllerDelegate.h"

namespace searchkit {

// The kit's split screen: both columns side by side, the primary between half and the whole of
// the shorter side; collapsing drops the detail.
class KSSplitViewController : public platform::ui::SplitViewController,
                              public platform::ui::SplitViewControllerDelegate {
 public:
  // Configured at once, as when made from a nib.
  static std::shared_ptr<KSSplitViewController> make();

  void viewDidLoad() override;
  void configureVC();
  bool collapseSecondary(platform::ui::SplitViewController& splitViewController,
                         const std::shared_ptr<platform::ui::ViewController>& secondary,
                         const std::shared_ptr<platform::ui::ViewController>& primary) override;
};

}  // namespace searchkit
