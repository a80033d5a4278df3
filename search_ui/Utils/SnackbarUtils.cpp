#include "search_ui/Utils/SnackbarUtils.h"

#include "platform/foundation/TextMatching.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Views/KSSnackBar.h"

namespace searchkit {
namespace {

constexpr const char* kDismissTitle = "DISMISS";

void show(const std::string& msg, const std::string& title, std::function<void()> action) {
  KSSnackBar::showWhenFree([msg, title, action = std::move(action)](KSSnackBar& bar) {
    const auto config = KeloSearchKit::sharedInstance()->searchKitConfig();
    bar.buttonColor = config ? std::optional(config->snackBarActionButtonColor()) : std::nullopt;
    bar.createWithAction(msg, title, action);
    bar.animateSnackBar(rawValue(bar.animationDuration));
  });
}

}  // namespace

void SnackbarUtils::showMessageWithDismiss(const std::string& msg) { show(msg, kDismissTitle, [] {}); }

void SnackbarUtils::showMessageWithAction(const std::string& msg, const std::string& actionButtonTitle,
                                          std::function<void()> actionHandler) {
  show(msg, platform::TextMatching::uppercased(actionButtonTitle), std::move(actionHandler));
}

}  // namespace searchkit
