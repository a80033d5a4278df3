/*
 * Queues messages with KSSnackBar and hands the sender a handle to each. The closure that fills
 * the bar and the handle share one ShownMessage, so a message can be withdrawn both before and
 * after its bar appears.
 */
#include "search_ui/Utils/SnackbarUtils.h"

#include "platform/foundation/TextMatching.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Views/KSSnackBar.h"

namespace searchkit {
namespace {

constexpr const char* kDismissTitle = "DISMISS";

}  // namespace

void SnackbarUtils::ShownMessage::takeAway() {
  // Set before the bar is looked up: a message still waiting has no bar yet, and this flag is what
  // its closure checks.
  takenAway_ = true;
  const auto bar = bar_.lock();
  if (bar && !bar->snackbarView()->isHidden()) bar->hideSnackbarView();
}

std::shared_ptr<SnackbarUtils::ShownMessage> SnackbarUtils::show(const std::string& msg, const std::string& title,
                                                                 std::function<void()> action) {
  auto message = std::make_shared<ShownMessage>();
  KSSnackBar::showWhenFree([message, msg, title, action = std::move(action)](KSSnackBar& bar) {
    if (message->takenAway_) return;
    const auto config = KeloSearchKit::sharedInstance()->searchKitConfig();
    // The colour is set before createWithAction builds the bar; without a configuration it is
    // reset to none.
    bar.buttonColor = config ? std::optional(config->snackBarActionButtonColor()) : std::nullopt;
    bar.createWithAction(msg, title, action);
    bar.animateSnackBar(rawValue(bar.animationDuration));
    // Kept as a weak reference, so a handle the sender holds on to does not keep the bar alive.
    message->bar_ = bar.shared_from_this();
  });
  return message;
}

void SnackbarUtils::showMessageWithDismiss(const std::string& msg) { show(msg, kDismissTitle, [] {}); }

std::shared_ptr<SnackbarUtils::ShownMessage> SnackbarUtils::showMessageWithAction(
    const std::string& msg, const std::string& actionButtonTitle, std::function<void()> actionHandler) {
  return show(msg, platform::TextMatching::uppercased(actionButtonTitle), std::move(actionHandler));
}

}  // namespace searchkit
