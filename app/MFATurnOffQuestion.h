#pragma once

#include <functional>
#include <memory>

namespace platform::ui {
class ViewController;
}

namespace keyvant {

// The question put before MFA goes off where no owner check stands between a switch and the
// server: "TURN OFF" runs `turnOff`, Cancel runs `keepOn`. Main queue only.
class MFATurnOffQuestion {
 public:
  static void ask(const std::shared_ptr<platform::ui::ViewController>& screen, std::function<void()> turnOff,
                  std::function<void()> keepOn);
};

}  // namespace keyvant
