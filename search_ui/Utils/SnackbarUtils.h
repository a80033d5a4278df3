#pragma once

#include <functional>
#include <string>

namespace searchkit {

// The framework's front door to the snackbar; main queue only.
class SnackbarUtils {
 public:
  // `msg` with a "DISMISS" button that only hides the bar.
  static void showMessageWithDismiss(const std::string& msg);
  // `msg` with a button titled `actionButtonTitle` in capitals that runs `actionHandler`.
  static void showMessageWithAction(const std::string& msg, const std::string& actionButtonTitle,
                                    std::function<void()> actionHandler);
};

}  // namespace searchkit
