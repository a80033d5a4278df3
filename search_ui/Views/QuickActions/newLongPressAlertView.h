#pragma once

#include <memory>

#include "search_ui/QuickActions/QuicActionDataModel.h"
#include "search_ui/Views/KSAlertViewController.h"

namespace searchkit {

// The phone's quick-action sheet: a copy of the pressed row above the actions; tapping the copy
// opens the row. Main thread.
class newLongPressAlertView : public KSAlertViewController {
 public:
  explicit newLongPressAlertView(
      std::optional<std::string> title = std::nullopt, std::optional<std::string> message = std::nullopt,
      platform::ui::AlertControllerStyle style = platform::ui::AlertControllerStyle::actionSheet)
      : KSAlertViewController(std::move(title), std::move(message), style) {}

  // The model of the quick-action list on screen, or about to be; one for the process.
  static inline std::shared_ptr<QuicActionDataModel> quickActionDataModel =
      std::make_shared<QuicActionDataModel>();
};

}  // namespace searchkit
