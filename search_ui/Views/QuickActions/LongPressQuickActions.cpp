/*
 * Builds the buttons for the actions found for the pressed row and runs the one that is tapped.
 * The constructor fills quickActionData, the collection's callbacks turn its actions into cells,
 * and a tap goes through perform to a deep link, a call or mail, the more-options sheet or the
 * expansion. The results list is held weakly and locked at each use, so work that needs it is
 * skipped once it is gone. Expansion keeps its state in isExpanded and diff, which one press sets
 * and the next one undoes.
 */
#include "search_ui/Views/QuickActions/LongPressQuickActions.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/ui/AlertAction.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextMeasurement.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/BuildrResultViewModal.h"
#include "search_ui/Models/ViewModel/ChartrResultViewModal.h"
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"
#include "search_ui/Models/ViewModel/SalixResultViewModel.h"
#include "search_ui/Models/ViewModel/TriboResultViewModel.h"
#include "search_ui/QuickActions/IntentActionHandler.h"
#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"
#include "search_ui/QuickActions/QuickActionsUtil.h"
#include "search_ui/SearchResults/ServiceIconUtils.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/CircularImageView.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ResponderExtensions.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "search_ui/Views/KSAlertViewController.h"
#include "search_ui/Views/KSLabel.h"
#include "search_ui/Views/QuickActions/QuickActionCVCell.h"
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Services = searchclient::KSClientServiceNameConstants;
using QuilloAction = KeloAppsDeepLinkUtil::QuilloAppActionType;

// RowCopyTable.cpp lays out its row copy with the same limits of 4 and 2 lines.
constexpr int kExpandedTitleLines = 4;
constexpr int kExpandedSubtitleLines = 2;
constexpr const char* kOpenHereImage = "more-options-orisearch";
// A Salix row gets an open-in-app entry only if its module name equals one of these exactly, case
// included.
const std::vector<std::string> kSalixAppModules = {"Leads", "Contacts"};
constexpr std::int64_t kHelpaTicketsModule = 1;

// A positive dy moves the view down, a negative one up.
void moveBy(ui::View& view, double dy) {
  auto frame = view.frame();
  frame.origin.y += dy;
  view.setFrame(frame);
}

void setLines(SearchResultCell& cell, int title, int subtitle) {
  cell.resultTitle->setNumberOfLines(title);
  cell.resultSubtitle->setNumberOfLines(subtitle);
}

}  // namespace

LongPressQuickActions::LongPressQuickActions(ui::Rect frame, ui::IndexPath indexPath,
                                             const std::shared_ptr<TableViewController>& current_Table)
    : View(frame), indexPath(indexPath), currentTableViewController(current_Table) {
  // With no table both service names keep their defaults, and the lookup below still runs, with a
  // null table.
  if (current_Table) {
    tableServiceName = current_Table->tabService();
    selectedResultCellServiceName = current_Table->quickActionServiceName(indexPath.section);
  }
  // Has to follow the block above, which sets the service name the lookup is made for.
  quickActionData =
      QuickActionsUtil::getQuickActionsForService(selectedResultCellServiceName, indexPath, current_Table);
}

const std::shared_ptr<ui::CollectionView>& LongPressQuickActions::collectionView() {
  if (collectionView_) return collectionView_;
  auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
  layout->scrollDirection = ui::ScrollDirection::horizontal;
  // The collection takes the bar's bounds as they are at the first call; nothing here resizes it
  // afterwards.
  collectionView_ = std::make_shared<ui::CollectionView>(bounds(), layout);
  collectionView_->setBackgroundColor(ui::Color::clear());
  collectionView_->registerCell(cellID, [] { return QuickActionCVCell::make(); });
  // A shared_ptr must already own the bar at this point, so this setup can't move into the
  // constructor.
  const auto self = sharedAs<LongPressQuickActions>();
  collectionView_->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
  collectionView_->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
  addSubview(collectionView_);
  return collectionView_;
}

// Needs quickActionData to be set; it is read without a null check here and in the methods that
// follow.
int LongPressQuickActions::numberOfItems(ui::CollectionView&, int) {
  return static_cast<int>(quickActionData->actions.size());
}

std::optional<ui::Size> LongPressQuickActions::sizeForItem(ui::CollectionView& collectionView,
                                                           const ui::IndexPath&) {
  // The height of the collection sets both sides: one 60 points tall gets items of 60 by 60.
  const double side = collectionView.bounds().height();
  return ui::Size{side, side};
}

// The cases must match those of perform. An action listed only here would show a button that does
// nothing; one handled only there would get a bare cell that can't be tapped.
bool LongPressQuickActions::hasHandler(QuickActions action) {
  switch (action) {
    case QuickActions::chatWithJabbro:
    case QuickActions::openMoreOptions:
    case QuickActions::makeCall:
    case QuickActions::sendEmail:
    case QuickActions::expandResultMetaData:
    case QuickActions::replyEmail:
    case QuickActions::replyAllEmail:
    case QuickActions::forwardEmail:
      return true;
    default:
      return false;
  }
}

std::shared_ptr<ui::CollectionViewCell> LongPressQuickActions::cellForItem(ui::CollectionView& collectionView,
                                                                           const ui::IndexPath& indexPath) {
  auto cell =
      std::dynamic_pointer_cast<QuickActionCVCell>(collectionView.dequeueReusableCell(cellID, indexPath));
  if (!cell) cell = QuickActionCVCell::make();
  // The cell is mirrored left to right. The transform is set, not combined with the current one,
  // so a reused cell isn't flipped back.
  cell->setTransform(ui::AffineTransform::scale(-1, 1));
  // numberOfItems reports the size of this same list, so rows run from 0 to size - 1; at() throws
  // for any other.
  const auto action = quickActionData->actions.at(static_cast<std::size_t>(indexPath.row));
  cell->menuAction = action;
  const auto& holder = cell->imageview();
  // A reused cell still has the icon and tap of its former action. Both go before the early return
  // below, so a button without a handler ends up bare. The loops walk copies, because removing an
  // item changes the list it came from.
  for (const auto& icon : std::vector(holder->subviews())) icon->removeFromSuperview();
  for (const auto& tap : std::vector(cell->gestureRecognizers())) cell->removeGestureRecognizer(tap);
  if (!hasHandler(action)) return cell;
  const double inset = action == QuickActions::expandResultMetaData ? 0 : kIconInset;
  const auto icon = createCircularImageViewWithInset(QuickActionsUtil::getImage(action, *quickActionData),
                                                     std::nullopt, std::nullopt, inset, kIconSide, kIconSide);
  // The tint colour set below shows only on a template image; in its original mode the image would
  // keep its own colours.
  if (const auto image = icon->image())
    icon->setImage(image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate));
  icon->setTintColor(ThemeService::sharedInstance().theme()->searchKitThemeColor());
  holder->addSubview(icon);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(cell));
  // The bar owns the collection, which holds the cells and their taps, so a strong pointer here
  // would close a cycle and keep the bar alive. The action is captured by value and stays that of
  // this button.
  tap->addTarget([weak = std::weak_ptr<LongPressQuickActions>(sharedAs<LongPressQuickActions>()),
                  action](ui::GestureRecognizer&) {
    // The locked pointer keeps the bar alive until perform returns, even if removing the overlay
    // drops the other owners; perform still reads the bar's properties after that removal.
    if (const auto bar = weak.lock()) bar->perform(action);
  });
  cell->addGestureRecognizer(tap);
  return cell;
}

void LongPressQuickActions::removeOverlay() {
  if (const auto table = currentTableViewController.lock()) table->dismissQuickActionModalView();
}

void LongPressQuickActions::perform(QuickActions action) {
  const auto& p = quickActionData->properties;
  switch (action) {
    case QuickActions::chatWithJabbro:
      removeOverlay();
      // A known chat is opened by its ID with the message's timestamp; without a chat ID, the chat
      // is addressed to the user by ID and display name.
      if (!p.chatID.empty()) {
        KeloAppsDeepLinkUtil::openInChatApp(p.chatID, p.jabbroMsgTimeStamp);
      } else {
        KeloAppsDeepLinkUtil::chatUsingJabbro(p.userKUID, p.userDisplayName);
      }
      return;
    case QuickActions::openMoreOptions:
      // The overlay isn't removed here, since showMoreOptions does so itself once the sheet is
      // presented.
      showMoreOptions();
      return;
    case QuickActions::makeCall:
      removeOverlay();
      IntentActionHandler::makePhoneCall(p.phoneNumber);
      return;
    case QuickActions::sendEmail:
      removeOverlay();
      IntentActionHandler::sendNewMail(p.emailAddress);
      return;
    case QuickActions::expandResultMetaData:
      // The overlay stays up, because the expansion resizes the cell and moves the bar in place.
      expandOrCollapse();
      return;
    case QuickActions::replyEmail:
    case QuickActions::replyAllEmail:
    case QuickActions::forwardEmail: {
      removeOverlay();
      // The three mail actions differ only in this type. The case labels let nothing else in, so
      // what is neither reply nor reply-all is a forward.
      const auto type = action == QuickActions::replyEmail      ? QuilloAction::reply
                        : action == QuickActions::replyAllEmail ? QuilloAction::replyAll
                                                                : QuilloAction::forward;
      KeloAppsDeepLinkUtil::openInQuilloApp(type, p.userKUID, p.mailAccountID, p.mailMessageID,
                                            p.mailFolderID);
      return;
    }
    default:
      return;
  }
}

std::shared_ptr<KSAlertViewController> LongPressQuickActions::showMoreOptions() {
  auto sheet = std::make_shared<KSAlertViewController>(I18NUtil::QuickActions::MoreOptionsTitle(),
                                                       std::nullopt, ui::AlertControllerStyle::actionSheet);
  addServiceActions(*sheet);
  sheet->addCancelButton();
  const auto table = currentTableViewController.lock();
  // With the results list gone there is nothing to present from; the caller gets the filled sheet,
  // not shown.
  if (!table) return sheet;
  if (const auto cell = table->tableView()->cellForRow(indexPath)) {
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::popover);
    auto& anchor = sheet->popoverPresentationController();
    // A popover's source rectangle is given in the coordinates of its source view, hence the
    // cell's bounds and not its frame.
    anchor.sourceView = cell;
    anchor.sourceRect = cell->bounds();
  }
  // The results list presents the sheet, not the bar, which is about to go with the overlay.
  table->present(sheet, true);
  removeOverlay();
  return sheet;
}

// Chooses the sheet's entries by the row's service: openHere taps the row in the results list,
// openInApp leaves for the service's own app. Where a deep link needs fields of a service's own
// row model, the app entry is added only if the row casts to that model. For example, a Salix row
// of module Contacts with a convertible ID gets both entries, while one of another module gets
// only openHere.
void LongPressQuickActions::addServiceActions(KSAlertViewController& sheet) {
  const auto& service = selectedResultCellServiceName;
  const auto& p = quickActionData->properties;
  const auto& row = quickActionData->searchCellResultModel;
  // Empty when the entity ID doesn't convert to a number; Tribo, Salix and Helpa rows then get no
  // app entry.
  const auto rowID = KeloSearchKit::kuidNumber(row->getEntityID());
  // The open closure runs when the entry is tapped, long after this method has returned. Callers
  // must therefore capture by value, as [p] does by copying the properties, or through shared
  // pointers; a reference to a local would dangle.
  const auto openInApp = [&](std::function<void()> open) {
    auto action = ui::AlertAction::make(
        I18NUtil::QuickActions::OpenInKeloParentApp_Prefix() + SearchKitUtil::getServiceDisplayName(service),
        ui::AlertActionStyle::standard, [open = std::move(open)](ui::AlertAction&) { open(); });
    action->setImage(ServiceIconUtils::getServiceIcon(service));
    sheet.addAction(action);
  };
  // The entry may be tapped after the bar is gone, so it carries its own copy of the index path
  // and a weak pointer to the list; if the list is gone too, the tap does nothing.
  const auto openHere = [&] {
    auto action =
        ui::AlertAction::make(I18NUtil::QuickActions::OpenInSameApp(), ui::AlertActionStyle::standard,
                              [weak = currentTableViewController, at = indexPath](ui::AlertAction&) {
                                if (const auto table = weak.lock()) table->tapRow(at);
                              });
    action->setImage(ui::Image::named(kOpenHereImage, KeloSearchKit::frameworkBundle()));
    action->setImageTintColor(ui::Color::black());
    sheet.addAction(action);
  };
  if (service == Services::Jabbro) {
    openInApp([p] { KeloAppsDeepLinkUtil::openInChatApp(p.chatID, p.jabbroMsgTimeStamp); });
  } else if (service == Services::Rolla || service == Services::Lorra || service == Services::HelpPages) {
    openHere();
  } else if (service == Services::Staffa) {
    openHere();
    openInApp([p] { KeloAppsDeepLinkUtil::openInStaffaApp(p.emailAddress); });
  } else if (service == Services::Quillo) {
    openHere();
    openInApp([p] {
      KeloAppsDeepLinkUtil::openInQuilloApp(QuilloAction::view, p.userKUID, p.mailAccountID, p.mailMessageID,
                                            p.mailFolderID);
    });
  } else if (service == Services::Tribo) {
    openHere();
    const auto post = std::dynamic_pointer_cast<const TriboResultViewModel>(row);
    if (post && rowID) {
      // A post that gives no type is opened as Feeds.
      openInApp([post, id = *rowID] {
        KeloAppsDeepLinkUtil::openInTriboApp(
            post->getPostType().value_or(searchclient::TriboResult::ResultType::Feeds), id,
            post->getScopeId());
      });
    }
  } else if (service == Services::Documents) {
    openInApp([id = row->getEntityID()] { KeloAppsDeepLinkUtil::openInScriboApp(id); });
  } else if (service == Services::Salix) {
    openHere();
    const auto record = std::dynamic_pointer_cast<const SalixResultViewModel>(row);
    if (record && rowID &&
        std::find(kSalixAppModules.begin(), kSalixAppModules.end(), record->getModuleName()) !=
            kSalixAppModules.end()) {
      openInApp([record, id = *rowID] {
        KeloAppsDeepLinkUtil::openInSalixApp(record->getModuleName(), id,
                                             TableViewController::currentUserKUID);
      });
    }
  } else if (service == Services::Helpa) {
    openHere();
    const auto ticket = std::dynamic_pointer_cast<const HelpaResultViewModel>(row);
    const auto& metaData = quickActionData->metaData;
    // The metadata may be null, its account ID absent or not a number; each case leaves portal
    // empty, and the app entry is left out.
    const auto portal =
        metaData && metaData->accountID() ? KeloSearchKit::kuidNumber(*metaData->accountID()) : std::nullopt;
    // The module must be 1: a row of module 2, say, gets only the openHere entry.
    if (ticket && ticket->getModuleID() == kHelpaTicketsModule && rowID && portal) {
      openInApp([ticket, id = *rowID, portalID = *portal] {
        KeloAppsDeepLinkUtil::openInHelpaApp(ticket->getModuleName(), id, portalID);
      });
    }
  } else if (service == Services::Buildr) {
    if (const auto app = std::dynamic_pointer_cast<const BuildrResultViewModal>(row)) {
      openInApp([app] {
        KeloAppsDeepLinkUtil::openInBuildrApp(app->buildrResult->getAppAuthorName(),
                                              app->buildrResult->getAppLinkName());
      });
    }
  } else if (service == Services::Chartr) {
    if (const auto view = std::dynamic_pointer_cast<const ChartrResultViewModal>(row)) {
      openInApp([view] { KeloAppsDeepLinkUtil::openInChartrApp(view->chartrResult->getViewID()); });
    }
  } else {
    // The sheet then shows nothing but its cancel button.
    SearchKitLogger::errorLog("No more options for the service " + service);
  }
}

// Finds the bar by its tag under the view of the controller that holds this view. The fresh view
// returned otherwise belongs to no hierarchy, so callers can move it without a null check and
// nothing changes on screen.
std::shared_ptr<ui::View> LongPressQuickActions::barView() {
  const auto screen = getParentViewController(*this);
  const auto holder = screen ? screen->view() : nullptr;
  auto bar = holder ? holder->viewWithTag(TableViewController::kQuickActionBarTag) : nullptr;
  return bar ? bar : std::make_shared<ui::View>();
}

// isExpanded starts true, so the first press enlarges, and each press that finds the list alive
// flips it. If the list is gone, cell, bar and flag all stay as they are.
void LongPressQuickActions::expandOrCollapse() {
  const auto table = currentTableViewController.lock();
  if (!table) return;
  // The list must have its long-pressed cell set while the bar can be pressed.
  auto& cell = *table->longPressedSearchResultCell;
  if (isExpanded) {
    setLines(cell, kExpandedTitleLines, kExpandedSubtitleLines);
    auto frame = cell.frame();
    // The cell grows by the lines beyond the first of each label. With line heights of 20 and 16,
    // a title of 3 lines adds 40 and a subtitle of 2 adds 16, so a cell 70 points high becomes
    // 126.
    frame.size.height += extraHeight(*cell.resultTitle, kExpandedTitleLines, true) +
                         extraHeight(*cell.resultSubtitle, kExpandedSubtitleLines, false);
    cell.setFrame(frame);
    cell.awakeFromNib();
    // The cell's frame is compared directly with the screen's bounds, which holds only while its
    // superview starts at the screen's origin. A cell ending at 880 on a screen 844 high overflows
    // by 36: cell and bar both go up by 36, and diff keeps that for the collapse.
    const double overflow = frame.maxY() - ui::Application::shared().screenBounds().maxY();
    if (overflow > 0) {
      moveBy(cell, -overflow);
      diff = overflow;
      // The bar's move is handed to the main queue, while the cell has already moved; if the bar
      // is gone when the block runs, nothing happens.
      performUIUpdatesOnMain(
          [weak = std::weak_ptr<LongPressQuickActions>(sharedAs<LongPressQuickActions>())] {
            if (const auto self = weak.lock()) moveBy(*self->barView(), -self->diff);
          });
    }
  } else {
    // The bar must come down before diff is cleared. If the enlarged cell fitted the screen, diff
    // is 0 and the bar stays put. The cell needs no such step, since its whole earlier frame is
    // put back.
    moveBy(*barView(), diff);
    diff = 0;
    cell.setFrame(table->restoreQuickActionModalViewRect);
    setLines(cell, 1, 1);
    cell.awakeFromNib();
  }
  isExpanded = !isExpanded;
}

// Measures the text at the label's present width, counts the whole lines in it, caps them at the
// limit and takes off the first. With a line height of 20, a text 65 high has floor(65 / 20) = 3
// lines and gives 40; a limit of 2 would give 20.
double LongPressQuickActions::extraHeight(const ui::Label& label, int lines, bool withHighlighting) {
  const double lineHeight = label.font().lineHeight();
  // Guards the division below against a font without a height.
  if (lineHeight <= 0) return 0;
  const bool highlighted = withHighlighting && KeloSearchKit::sharedInstance()->resultsHighlightingEnabled();
  const auto attributed = label.attributedText();
  ui::TextAttributes plain;
  plain.font = label.font();
  // Highlighted text is measured with its own attributes, which can change where it wraps;
  // otherwise, or if the label has no attributed text, the bare string is measured in the label's
  // font.
  const auto text =
      highlighted && attributed ? *attributed : ui::AttributedString(label.text().value_or(""), plain);
  const double textHeight = ui::TextMeasurement::boundingSize(text, label.bounds().width()).height;
  const double shown = std::min<double>(lines, std::floor(textHeight / lineHeight));
  // An empty text, or one a hair short of a line, still takes its first line.
  return std::max(0.0, lineHeight * shown - lineHeight);
}

}  // namespace searchkit
