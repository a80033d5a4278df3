#pragma once

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace searchkit {

// The screen that says why a result has no preview; its layout comes with the callouts.
class NoPreViewVC : public platform::ui::ViewController {
 public:
  static std::shared_ptr<NoPreViewVC> vcFromStoryBoard() { return std::make_shared<NoPreViewVC>(); }

  std::string message;
};

}  // namespace searchkit
