/*
 * Shows a search result's quick actions as a sheet and runs the one the user picks. Both sheet
 * methods publish their model in newLongPressAlertView::quickActionDataModel and let addActionRows
 * turn its actions into rows. A row's handler holds the model and passes it to open, which
 * switches on the action and hands over to a phone, mail, browser, share or deep-link helper.
 * Opening in the service's own app goes through openInServiceApp, which chooses by service name
 * and often needs the row's concrete view model. Ids, addresses or rows that cannot be read
 * usually end in a quiet return.
 */
#include "search_ui/QuickActions/QuickActionsUtil.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/foundation/URL.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/Application.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/BillrResultViewModal.h"
#include "search_ui/Models/ViewModel/BlastrResultViewModal.h"
#include "search_ui/Models/ViewModel/BuildrResultViewModal.h"
#include "search_ui/Models/ViewModel/ChartrResultViewModal.h"
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"
#include "search_ui/Models/ViewModel/LedgrResultViewModal.h"
#include "search_ui/Models/ViewModel/SalixResultViewModel.h"
#include "search_ui/Models/ViewModel/TriboResultViewModel.h"
#include "search_ui/Models/ViewModel/VaultoResultViewModal.h"
#include "search_ui/QuickActions/IntentActionHandler.h"
#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Utils/AlertActionExtensions.h"
#include "search_ui/Utils/ApplicationExtensions.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "search_ui/Utils/SnackbarUtils.h"
#include "search_ui/Views/KSAlertViewController.h"
#include "search_ui/Views/QuickActions/newLongPressAlertView.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Services = searchclient::KSClientServiceNameConstants;
using MailAction = KeloAppsDeepLinkUtil::QuilloAppActionType;

// Stands in for the user id in mail links when the signed-in KUID does not read as a number.
constexpr std::int64_t kUnknownUserID = -1;
// openHelpa lets just these two module ids through; a record of another module opens nothing.
constexpr std::int64_t kHelpaTickets = 1;
constexpr std::int64_t kHelpaContacts = 3;

// Null without a key window as well as for a window without a root, so check the result before
// presenting on it.
std::shared_ptr<ui::ViewController> keyWindowRoot() {
  const auto window = ui::Application::shared().keyWindow();
  return window ? window->rootViewController() : nullptr;
}

// Serves record and portal ids as well as user ids. An absent result makes the openers below
// return without opening anything.
std::optional<std::int64_t> readDecimal(const std::string& text) { return KeloSearchKit::kuidNumber(text); }

// Asks the shared kit on each call rather than keeping the id, so a change of user is picked up by
// the next action.
std::optional<std::int64_t> signedInUser() {
  return readDecimal(KeloSearchKit::sharedInstance()->getCurrentUserKUID());
}

// Null when the model has no row or the row is of another type, so one test covers both. The
// pointer is borrowed: it is valid only while something, normally the model, keeps the row alive.
template <class Row>
const Row* dispatchedRow(const QuicActionDataModel& model) {
  return dynamic_cast<const Row*>(model.searchCellResultModel.get());
}

// An address that does not parse as a URL is dropped without a message.
void openInBrowser(const std::string& address) {
  if (const auto url = platform::URL::make(address)) {
    ui::Application::shared().open(*url, nlohmann::json::object());
  }
}

// Shared by view, reply, reply all and forward, which differ only in the action passed on. A
// missing user id does not stop the link; it goes out with -1.
void openMail(MailAction action, const QuickActionProperties& properties) {
  KeloAppsDeepLinkUtil::openInQuilloApp(action, signedInUser().value_or(kUnknownUserID),
                                        properties.mailAccountID, properties.mailMessageID,
                                        properties.mailFolderID);
}

void shareAddress(const QuicActionDataModel& model) {
  const auto url = platform::URL::make(model.properties.calloutURL);
  if (!url) return;
  auto sheet = std::make_shared<ui::ActivityViewController>(std::vector<platform::URL>{*url});
  sheet->setExcludedActivityTypes({ui::ActivityType::saveToCameraRoll});
  std::shared_ptr<ui::View> anchor;
  // The model holds the table weakly, so it may be gone by the time the action runs.
  const auto table = model.tableVC.lock();
  if (table && model.indexPath) {
    // Asking for the cell can yield null for a row that is not on screen, which leaves the anchor
    // empty for the fallback below.
    if (const auto cell = table->tableView()->cellForRow(*model.indexPath)) anchor = cell->contentView();
  }
  auto& popover = sheet->popoverPresentationController();
  // A row scrolled away still needs something for the popover to point at.
  if (!anchor) popover.keptSourceView = anchor = std::make_shared<ui::View>();
  popover.sourceView = anchor;
  popover.permittedArrowDirections = ui::PopoverArrowDirection::any;
  if (const auto presenter = topViewController(keyWindowRoot())) presenter->present(sheet, true);
}

// Needs a Helpa row; with another row type nothing opens. The organisation id is a number in the
// result and has to be turned into text for the link.
void openWatchr(const QuicActionDataModel& model) {
  if (const auto* row = dispatchedRow<HelpaResultViewModel>(model)) {
    KeloAppsDeepLinkUtil::openInWatchrApp(std::to_string(row->helpaResult->getOrgID()), row->getEntityID());
  }
}

// Opens a ticket or contact only when the row, its module and both numeric ids check out; the link
// is never built from a partial set.
void openHelpa(const QuicActionDataModel& model) {
  const auto* row = dispatchedRow<HelpaResultViewModel>(model);
  if (!row) return;
  const auto module = row->helpaResult->getModuleID();
  if (module != kHelpaTickets && module != kHelpaContacts) return;
  // Both the metadata and its account id may be absent. Either gap gives no portal, and the check
  // after the record id then stops the call.
  const auto portal = model.metaData && model.metaData->accountID()
                          ? readDecimal(*model.metaData->accountID())
                          : std::nullopt;
  const auto record = readDecimal(row->getEntityID());
  if (!portal || !record) return;
  KeloAppsDeepLinkUtil::openInHelpaApp(row->helpaResult->getModuleName(), *record, *portal);
}

// A row of another type and a non-numeric entity id both leave the post absent, so a single check
// covers them.
void openTribo(const QuicActionDataModel& model) {
  const auto* row = dispatchedRow<TriboResultViewModel>(model);
  const auto post = row ? readDecimal(row->getEntityID()) : std::nullopt;
  if (!post) return;
  // A row without a post type is opened as a feed post.
  KeloAppsDeepLinkUtil::openInTriboApp(
      row->getPostType().value_or(searchclient::TriboResult::ResultType::Feeds), *post, row->getScopeId());
}

// Works like openTribo for the row and record checks, but takes the user from
// TableViewController's static KUID instead of signedInUser.
void openSalix(const QuicActionDataModel& model) {
  const auto* row = dispatchedRow<SalixResultViewModel>(model);
  const auto record = row ? readDecimal(row->getEntityID()) : std::nullopt;
  if (!record) return;
  KeloAppsDeepLinkUtil::openInSalixApp(row->getModuleName(), *record, TableViewController::currentUserKUID);
}

void openVaulto(const QuicActionDataModel& model) {
  const auto* row = dispatchedRow<VaultoResultViewModal>(model);
  if (!row) return;
  // The id is optional and is passed on as it is. For a folder it fills both arguments; for
  // anything else the first one stays absent and only the second carries it.
  const auto id = row->getDocID();
  KeloAppsDeepLinkUtil::openVaultoApp(row->IsFolder() ? id : std::nullopt, id);
}

// Chooses the deep link by service name. Branches that need only the model's properties use them
// directly; the others cast the row to their service's view model and do nothing if the cast
// fails, without logging.
void openInServiceApp(const QuicActionDataModel& model) {
  const auto& service = model.serviceName;
  const auto& properties = model.properties;
  if (service == Services::Jabbro) {
    KeloAppsDeepLinkUtil::openInChatApp(properties.chatID, properties.jabbroMsgTimeStamp);
  } else if (service == Services::Staffa) {
    KeloAppsDeepLinkUtil::openInStaffaApp(properties.emailAddress);
  } else if (service == Services::Quillo) {
    // Viewing goes straight to openMail, so it lacks the root-controller check that open makes for
    // reply and forward.
    openMail(MailAction::view, properties);
  } else if (service == Services::Tribo) {
    openTribo(model);
  } else if (service == Services::Documents) {
    KeloAppsDeepLinkUtil::openInScriboApp(model.searchCellResultModel->getEntityID());
  } else if (service == Services::Salix) {
    openSalix(model);
  } else if (service == Services::Helpa) {
    openHelpa(model);
  } else if (service == Services::Blastr) {
    // The campaign key lives only in the concrete row, while the user comes from the shared kit.
    if (const auto* row = dispatchedRow<BlastrResultViewModal>(model)) {
      KeloAppsDeepLinkUtil::openInBlastrApp(KeloSearchKit::sharedInstance()->getCurrentUserKUID(),
                                            row->getCampaignKey());
    }
  } else if (service == Services::Buildr) {
    if (const auto* row = dispatchedRow<BuildrResultViewModal>(model)) {
      KeloAppsDeepLinkUtil::openInBuildrApp(row->getAutherName(), row->getAppLink());
    }
  } else if (service == Services::Chartr) {
    if (const auto* row = dispatchedRow<ChartrResultViewModal>(model))
      KeloAppsDeepLinkUtil::openInChartrApp(row->getViewID());
  } else if (service == Services::Vaulto) {
    openVaulto(model);
  } else if (service == Services::Ledgr) {
    if (const auto* row = dispatchedRow<LedgrResultViewModal>(model)) {
      KeloAppsDeepLinkUtil::openInLedgrApp(row->getOrgID(), row->getModuleType(), row->getModuleID());
    }
  } else if (service == Services::Billr) {
    if (const auto* row = dispatchedRow<BillrResultViewModal>(model)) {
      KeloAppsDeepLinkUtil::openInBillrApp(row->getOrgID(), row->getModuleType(), row->getModuleID());
    }
  } else if (service != Services::Rolla && service != Services::Lorra && service != Services::HelpPages) {
    // Reached only by a name matching none of the branches above and none of the three services
    // excluded in this condition; those three are passed over silently. A new service therefore
    // needs its own branch or it ends up here.
    SearchKitLogger::errorLog("Given service call out option is not supported yet!");
  }
}

// One row per action, in the given order, each running its action on the model.
void addActionRows(ui::AlertController& sheet, const std::shared_ptr<QuicActionDataModel>& model) {
  // Both sheets use this, so any reordering has to happen in the model before the call.
  for (const auto action : model->actions) {
    // The handler captures the action by value and shares ownership of the model, because it runs
    // after this function and its caller have returned.
    auto row =
        ui::AlertAction::make(QuickActionsUtil::getActionName(action, *model), ui::AlertActionStyle::standard,
                              [action, model](ui::AlertAction&) { QuickActionsUtil::open(action, model); });
    configure(*row, std::nullopt, QuickActionsUtil::getImage(action, *model), ui::Color::gray(),
              ui::TextAlignment::left, ColorConstants::Components::AlertView::textColor());
    sheet.addAction(row);
  }
}

}  // namespace

// Builds the model, reverses it, then fills and presents the sheet from the table controller. The
// highlighting switch is read first, so the value put back later is the one from before any of
// this work.
void QuickActionsUtil::showLongPressAlertView(const std::string& serviceName, const ui::IndexPath& indexPath,
                                              const std::shared_ptr<TableViewController>& currentTableVC,
                                              const std::shared_ptr<ui::View>& sourceView) {
  // The phone sheet draws its row copy without highlighting; the list puts the switch back.
  const bool highlighting = KeloSearchKit::sharedInstance()->resultsHighlightingEnabled();
  const auto model = getQuickActionsForService(serviceName, indexPath, currentTableVC);
  // Reverses the model's own list, not a copy, so code reading the published model sees the same
  // order as the rows: built as A, B, C, shown as C, B, A.
  std::reverse(model->actions.begin(), model->actions.end());
  // Published before the empty check, so even a row without actions replaces the previous model.
  newLongPressAlertView::quickActionDataModel = model;
  if (model->actions.empty()) {
    SnackbarUtils::showMessageWithDismiss(kNoLongPressActionsMessage);
    return;
  }
  std::shared_ptr<KSAlertViewController> sheet;
  // Only the class differs between the two; the steps after this work through the common base
  // type.
  if (isPad()) {
    sheet = std::make_shared<KSAlertViewController>(std::nullopt, std::nullopt,
                                                    ui::AlertControllerStyle::actionSheet);
  } else {
    sheet = std::make_shared<newLongPressAlertView>(std::nullopt, std::nullopt,
                                                    ui::AlertControllerStyle::actionSheet);
  }
  sheet->addCancelButton();
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::popover);
  auto& popover = sheet->popoverPresentationController();
  popover.sourceView = sourceView;
  // Without a source view the rectangle is empty rather than read through a null pointer.
  popover.sourceRect = sourceView ? sourceView->bounds() : ui::Rect{};
  addActionRows(*sheet, model);
  // There is nothing to present on without a table controller, so the prepared sheet is dropped.
  if (!currentTableVC) return;
  // Runs as the completion of the presentation, not right after the call. The flag is captured by
  // value because the local is gone by then.
  currentTableVC->present(sheet, true, [highlighting] {
    KeloSearchKit::sharedInstance()->setResultsHighlightingEnabled(highlighting);
  });
}

// Unlike the long press, this takes a finished model and keeps its order, and it presents from the
// key window's root instead of a table controller.
void QuickActionsUtil::showCalloutAlert(const std::shared_ptr<QuicActionDataModel>& quickActionData,
                                        const std::shared_ptr<ui::BarButtonItem>& sourceButton) {
  if (!quickActionData) return;
  newLongPressAlertView::quickActionDataModel = quickActionData;
  auto sheet = std::make_shared<KSAlertViewController>(std::nullopt, std::nullopt,
                                                       ui::AlertControllerStyle::actionSheet);
  sheet->addCancelButton();
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::popover);
  sheet->setPopoverBarButtonItem(sourceButton);
  // Checked after the sheet is built but before any row is added; the unused sheet is simply
  // released.
  if (quickActionData->actions.empty()) {
    SnackbarUtils::showMessageWithDismiss(kNoActionsMessage);
    return;
  }
  addActionRows(*sheet, quickActionData);
  if (const auto presenter = keyWindowRoot()) presenter->present(sheet, true);
}

// Runs one action against the model; a null model is ignored. Each case returns by itself and
// there is no default, so a new action needs a case here or it does nothing.
void QuickActionsUtil::open(QuickActions actionType, const std::shared_ptr<QuicActionDataModel>& dataModel) {
  if (!dataModel) return;
  const auto& properties = dataModel->properties;
  switch (actionType) {
    case QuickActions::chatWithJabbro:
      // A known chat is opened directly, at the message's timestamp. Without a chat id the
      // conversation is addressed by the person's KUID and display name.
      if (!properties.chatID.empty()) {
        KeloAppsDeepLinkUtil::openInChatApp(properties.chatID, properties.jabbroMsgTimeStamp);
      } else {
        KeloAppsDeepLinkUtil::chatUsingJabbro(properties.userKUID, properties.userDisplayName);
      }
      return;
    // These two have no effect here, so choosing one only closes over to this return.
    case QuickActions::openMoreOptions:
    case QuickActions::expandResultMetaData:
      return;
    case QuickActions::makeCall:
      IntentActionHandler::makePhoneCall(properties.phoneNumber);
      return;
    // Support mail uses the same address field as ordinary mail; only team mail has a field of its
    // own.
    case QuickActions::sendEmail:
    case QuickActions::sendMailToSupport:
      IntentActionHandler::sendNewMail(properties.emailAddress);
      return;
    case QuickActions::sendmailToTeam:
      IntentActionHandler::sendNewMail(properties.teamEmailAddress);
      return;
    case QuickActions::replyEmail:
    case QuickActions::replyAllEmail:
    case QuickActions::forwardEmail:
      // The controller is used purely as a condition: with no root on screen the three mail
      // actions stop here.
      if (!keyWindowRoot()) return;
      // Only three actions reach this point, so whatever is neither reply nor reply all must be
      // forward.
      openMail(actionType == QuickActions::replyEmail      ? MailAction::reply
               : actionType == QuickActions::replyAllEmail ? MailAction::replyAll
                                                           : MailAction::forward,
               properties);
      return;
    case QuickActions::openInNativeApp:
      openInServiceApp(*dataModel);
      return;
    case QuickActions::openInSameApp:
      // Replays a tap on the row, which needs the table to be still alive.
      if (const auto table = dataModel->tableVC.lock()) table->tapRow(dataModel->indexPath);
      return;
    case QuickActions::openInWatchorApp:
      openWatchr(*dataModel);
      return;
    case QuickActions::copyURL:
      // Copies the text as it stands, with no URL parsing, so an address that opening or sharing
      // would reject is still copied.
      ui::Pasteboard::general().setString(properties.calloutURL);
      return;
    case QuickActions::openInSafari:
      openInBrowser(properties.calloutURL);
      return;
    case QuickActions::shareURL:
      shareAddress(*dataModel);
      return;
    case QuickActions::openInTriboGroup:
      // The group link is handed on only if it parses, as is the channel link below.
      if (const auto url = platform::URL::make(properties.triboGroupURL)) {
        KeloAppsDeepLinkUtil::openInTriboAppWithURL(*url);
      }
      return;
    case QuickActions::openInJabbroChannel:
      if (const auto url = platform::URL::make(properties.jabbroChannelURL)) {
        KeloAppsDeepLinkUtil::openInJabbroAppWithURL(*url);
      }
      return;
  }
}

}  // namespace searchkit
