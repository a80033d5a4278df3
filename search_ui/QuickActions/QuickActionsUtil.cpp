#include "search_ui/QuickActions/QuickActionsUtil.h"

#include <array>

#include "platform/ui/AlertAction.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "search_ui/Utils/SnackbarUtils.h"
#include "search_ui/Views/KSAlertViewController.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr std::array<const char*, 18> kActionNames = {
    "chatWithJabbro",   "openMoreOptions",  "makeCall",           "sendEmail",       "expandResultMetaData",
    "replyEmail",       "replyAllEmail",    "forwardEmail",       "openInNativeApp", "openInSameApp",
    "openInWatchorApp", "copyURL",          "openInSafari",       "shareURL",        "sendMailToSupport",
    "sendmailToTeam",   "openInTriboGroup", "openInJabbroChannel"};
static_assert(static_cast<std::size_t>(QuickActions::openInJabbroChannel) + 1 == kActionNames.size());

}  // namespace

std::shared_ptr<QuicActionDataModel> QuickActionsUtil::getQuickActionsForService(
    const std::string& serviceName, const ui::IndexPath& indexPath,
    const std::shared_ptr<TableViewController>& currentTableVC) {
  auto model = std::make_shared<QuicActionDataModel>();
  if (const auto row = actionsByRow_.find({serviceName, indexPath}); row != actionsByRow_.end()) {
    model->actions = row->second;
  }
  model->serviceName = serviceName;
  model->indexPath = indexPath;
  model->tableVC = currentTableVC;
  return model;
}

void QuickActionsUtil::showCalloutAlert(const std::shared_ptr<QuicActionDataModel>& quickActionData,
                                        const std::shared_ptr<ui::BarButtonItem>& sourceButton) {
  if (!quickActionData) return;
  if (quickActionData->actions.empty()) {
    SnackbarUtils::showMessageWithDismiss(kNoActionsMessage);
    return;
  }
  const auto window = ui::Application::shared().keyWindow();
  const auto presenter = window ? window->rootViewController() : nullptr;
  if (!presenter) return;
  auto sheet = std::make_shared<KSAlertViewController>(std::nullopt, std::nullopt,
                                                       ui::AlertControllerStyle::actionSheet);
  sheet->addCancelButton();
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::popover);
  sheet->setPopoverBarButtonItem(sourceButton);
  for (const auto action : quickActionData->actions) {
    sheet->addAction(ui::AlertAction::make(
        getActionName(action), ui::AlertActionStyle::standard,
        [action, quickActionData](ui::AlertAction&) { open(action, quickActionData); }));
  }
  presenter->present(sheet, true);
}

void QuickActionsUtil::open(QuickActions actionType, const std::shared_ptr<QuicActionDataModel>& dataModel) {
  if (dataModel && dataModel->indexPath) opened_.push_back({actionType, dataModel->serviceName, *dataModel->indexPath});
}

std::string QuickActionsUtil::getActionName(QuickActions action) {
  return kActionNames[static_cast<std::size_t>(action)];
}

void QuickActionsUtil::setActions(const std::string& serviceName, const ui::IndexPath& indexPath,
                                  std::vector<QuickActions> actions) {
  actionsByRow_[{serviceName, indexPath}] = std::move(actions);
}

void QuickActionsUtil::reset() {
  actionsByRow_.clear();
  opened_.clear();
}

}  // namespace searchkit
