#pragma once

#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace searchkit {

class ChildViewController;

// Supplies the pager's pages; every page also describes its tab (IndicatorInfoProvider).
class PagerTabStripDataSource {
 public:
  virtual ~PagerTabStripDataSource() = default;

  virtual std::vector<std::shared_ptr<platform::ui::ViewController>> viewControllersFor(ChildViewController& pager) = 0;
};

}  // namespace searchkit
