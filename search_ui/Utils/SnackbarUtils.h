#pragma once

#include <functional>
#include <memory>
#include <string>

namespace searchkit {

class KSSnackBar;

// The framework's front door to the snackbar; main queue only.
class SnackbarUtils {
 public:
  // One message, which its sender may take away before its time when what it said no longer holds.
  class ShownMessage {
   public:
    // Hides the bar; a bar still waiting for the window never shows.
    void takeAway();

   private:
    friend class SnackbarUtils;
    std::weak_ptr<KSSnackBar> bar_;
    bool takenAway_ = false;
  };

  // `msg` with a "DISMISS" button that only hides the bar.
  static void showMessageWithDismiss(const std::string& msg);
  // `msg` with a button titled `actionButtonTitle` in capitals that runs `actionHandler`.
  static std::shared_ptr<ShownMessage> showMessageWithAction(const std::string& msg,
                                                             const std::string& actionButtonTitle,
                                                             std::function<void()> actionHandler);

 private:
  static std::shared_ptr<ShownMessage> show(const std::string& msg, const std::string& title,
                                            std::function<void()> action);
};

}  // namespace searchkit
