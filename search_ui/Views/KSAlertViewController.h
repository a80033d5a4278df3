#pragma once

#include <optional>
#include <string>

#include "platform/ui/ViewController.h"

namespace searchkit {

// The framework's alert screen.
class KSAlertViewController : public platform::ui::ViewController {
 public:
  // The cancel button's title; none until the caller gives one.
  std::optional<std::string> cancelText;
};

}  // namespace searchkit
