#pragma once

#include <memory>
#include <string>

#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"

namespace searchkit {

class ResultViewModel;

// The sheet that offers to open a callout's result in the service's own app: the open action,
// then cancel. A callout keeps the object while the sheet may show. Nothing presents it yet; the
// companion-app action of help-desk records is still to come. Main thread.
class ServiceDeepLinkHandlerAlert {
 public:
  // The result's row is for the companion-app action.
  ServiceDeepLinkHandlerAlert(const std::string& serviceName,
                              const std::shared_ptr<ResultViewModel>& searchResultModel,
                              platform::ui::AlertAction::Handler actionHandler = {});

  const std::shared_ptr<platform::ui::AlertController>& alertController() const { return alertController_; }

 private:
  std::shared_ptr<platform::ui::AlertController> alertController_;
};

}  // namespace searchkit
