#pragma once

#include <memory>
#include <string>

#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ViewController.h"

namespace searchkit {

class ResultViewModel;

// The sheet that offers to open a callout's result in the service's own app: the open action, for
// a help-desk record the companion app, then cancel. A callout keeps the object while the sheet may
// show. Main thread.
class ServiceDeepLinkHandlerAlert {
 public:
  // The result's row is for the companion-app action, which is left out without a help-desk row.
  ServiceDeepLinkHandlerAlert(const std::string& serviceName,
                              const std::shared_ptr<ResultViewModel>& searchResultModel,
                              platform::ui::AlertAction::Handler actionHandler = {});
  virtual ~ServiceDeepLinkHandlerAlert() = default;

  // A popover on `sender` on a pad, a plain action sheet elsewhere.
  virtual void presentAlertDialog(const std::shared_ptr<platform::ui::BarButtonItem>& sender,
                                  platform::ui::ViewController& currentViewController);
  // Dismisses the sheet, animated.
  virtual void closeAlertDialog();

  const std::shared_ptr<platform::ui::AlertController>& alertController() const { return alertController_; }

  static constexpr const char* kWatchrActionTitle = "Open in Watchr for Kelo Helpa";

 private:
  std::shared_ptr<platform::ui::AlertController> alertController_;
};

}  // namespace searchkit
