/*
 * Builds the "more options" sheet once, in the constructor, and later presents or dismisses that
 * same sheet. The caller's handler runs the open action, while the Watchr action for Helpa rows
 * carries its own. Presenting sets up the popover on a pad first, because the style and anchor
 * have to be in place before the sheet is shown.
 */
#include "search_ui/QuickActions/ServiceDeepLinkHandlerAlert.h"

#include "platform/ui/Application.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"
#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"
#include "search_ui/SearchResults/ServiceIconUtils.h"
#include "search_ui/Utils/AlertActionExtensions.h"
#include "search_ui/Views/KSAlertViewController.h"

namespace searchkit {

namespace ui = platform::ui;

namespace {

constexpr const char* kWatchrImage = "searchsdk-service-watchr";

}  // namespace

ServiceDeepLinkHandlerAlert::ServiceDeepLinkHandlerAlert(
    const std::string& serviceName, const std::shared_ptr<ResultViewModel>& searchResultModel,
    ui::AlertAction::Handler actionHandler) {
  auto sheet = std::make_shared<KSAlertViewController>(I18NUtil::QuickActions::MoreOptionsTitle(),
                                                       std::nullopt, ui::AlertControllerStyle::actionSheet);
  auto open = ui::AlertAction::make(I18NUtil::QuickActions::OpenInKeloParentApp_Prefix() +
                                        SearchKitUtil::getServiceDisplayName(serviceName),
                                    ui::AlertActionStyle::standard, std::move(actionHandler));
  // The icon is passed as an image object here, while the Watchr row below passes an image name
  // and no object.
  configure(*open, std::nullopt, ServiceIconUtils::getServiceIcon(serviceName), ui::Color::gray(),
            ui::TextAlignment::left, ui::Color::black());
  sheet->addAction(open);
  // Null for a missing model or a row of another type, which leaves the Watchr action out.
  const auto ticket = std::dynamic_pointer_cast<HelpaResultViewModel>(searchResultModel);
  // Both conditions are needed: the service name must be Helpa and the row must really be a Helpa
  // row.
  if (serviceName == searchclient::KSClientServiceNameConstants::Helpa && ticket) {
    // The handler shares ownership of the row, so its ids can still be read when the user taps,
    // even if the caller has let go of it.
    auto watchr =
        ui::AlertAction::make(kWatchrActionTitle, ui::AlertActionStyle::standard, [ticket](ui::AlertAction&) {
          KeloAppsDeepLinkUtil::openInWatchrApp(std::to_string(ticket->helpaResult->getOrgID()),
                                                ticket->getEntityID());
        });
    configure(*watchr, kWatchrImage, nullptr, ui::Color::gray(), ui::TextAlignment::left, ui::Color::black());
    sheet->addAction(watchr);
  }
  sheet->addCancelButton();
  alertController_ = std::move(sheet);
}

void ServiceDeepLinkHandlerAlert::presentAlertDialog(const std::shared_ptr<ui::BarButtonItem>& sender,
                                                     ui::ViewController& currentViewController) {
  if (!alertController_) return;
  // Elsewhere the sender is not used and the sheet keeps its action-sheet style.
  if (ui::Application::shared().traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad) {
    alertController_->setModalPresentationStyle(ui::ModalPresentationStyle::popover);
    alertController_->setPopoverBarButtonItem(sender);
  }
  currentViewController.present(alertController_, true);
}

void ServiceDeepLinkHandlerAlert::closeAlertDialog() {
  if (alertController_) alertController_->dismiss(true);
}

}  // namespace searchkit
