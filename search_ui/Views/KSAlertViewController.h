#pragma once

#include <optional>
#include <string>

#include "platform/foundation/NotificationToken.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/View.h"

namespace searchkit {

// The kit's action sheet: its cancel row in the dismiss colour and regular weight, every row
// tail-truncated; on a pad it goes at the device's next turn.
class KSAlertViewController : public platform::ui::AlertController {
 public:
  explicit KSAlertViewController(std::optional<std::string> title = std::nullopt,
                                 std::optional<std::string> message = std::nullopt,
                                 platform::ui::AlertControllerStyle style = platform::ui::AlertControllerStyle::actionSheet)
      : AlertController(std::move(title), std::move(message), style) {}

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;

  // Dismisses at once and stops watching the device turn.
  virtual void dismissVC();
  // The localised dismiss row, in sentence case, without a handler.
  virtual void addCancelButton();

  // The cancel row's title once `addCancelButton` has added it.
  std::optional<std::string> cancelText;

 private:
  // Depth first below `scanView`: every label tail-truncated at its own size, and the cancel
  // row's label without bold.
  void findCancelLabel(const platform::ui::View& scanView);

  platform::NotificationToken orientationObservation_;
};

}  // namespace searchkit
