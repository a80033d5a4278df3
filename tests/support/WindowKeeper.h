#pragma once

#include "platform/ui/ViewController.h"

namespace testsupport {

// A root screen that keeps its window for itself while `keeping` holds, as a lock does before the
// owner check.
class WindowKeeper : public platform::ui::ViewController {
 public:
  bool keepsWindow() const override { return keeping; }
  bool keeping = true;
};

}  // namespace testsupport
