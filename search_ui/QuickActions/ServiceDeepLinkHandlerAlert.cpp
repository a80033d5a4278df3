#include "search_ui/QuickActions/ServiceDeepLinkHandlerAlert.h"

#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/Views/KSAlertViewController.h"

namespace searchkit {

namespace ui = platform::ui;

ServiceDeepLinkHandlerAlert::ServiceDeepLinkHandlerAlert(
    const std::string& serviceName, const std::shared_ptr<ResultViewModel>& /*searchResultModel*/,
    ui::AlertAction::Handler actionHandler) {
  auto sheet = std::make_shared<KSAlertViewController>(I18NUtil::QuickActions::MoreOptionsTitle(),
                                                       std::nullopt, ui::AlertControllerStyle::actionSheet);
  sheet->addAction(ui::AlertAction::make(I18NUtil::QuickActions::OpenInKeloParentApp_Prefix() +
                                             SearchKitUtil::getServiceDisplayName(serviceName),
                                         ui::AlertActionStyle::standard, std::move(actionHandler)));
  sheet->addCancelButton();
  alertController_ = std::move(sheet);
}

}  // namespace searchkit
