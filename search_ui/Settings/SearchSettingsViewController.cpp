/*
 * Runs the settings screen as a grouped table over two structures: tableViewSectionOrder gives the
 * order of the sections, and tableViewDataSource holds the row models of each. Drawing and tapping
 * both find their row through rowModel, and a tap opens a sub-screen or asks to confirm a sync. A
 * confirmed sync first registers a one-time observer and then starts the download; the end is
 * handled on the main queue, where the row and the dialogs are updated. Preferences are read and
 * written per user id, and without one the rows draw defaults and nothing is stored.
 */
#include "search_ui/Settings/SearchSettingsViewController.h"

#include <limits>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TextMatching.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Nib.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchSettingsActionListener.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/Settings/DataSyncingCell.h"
#include "search_ui/Settings/DefaultServiceSelectionViewController.h"
#include "search_ui/Settings/DrillDownSettingsTableViewCell.h"
#include "search_ui/Settings/DefaultServiceSelectionViewController.h"
#include "search_ui/Settings/SavedSearchViewController.h"
#include "search_ui/Settings/ServiceReorderingViewController.h"
#include "search_ui/Settings/SearchHistoryViewController.h"
#include "search_ui/Settings/ServiceReorderingViewController.h"
#include "search_ui/Settings/SettingsHeaderViewCell.h"
#include "search_ui/Settings/SettingsUser.h"
#include "search_ui/Settings/ToggleSettingsTableViewCell.h"
#include "search_ui/ThemeService.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/ApplicationExtensions.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/LabelExtensions.h"
#include "search_ui/Utils/SnackbarUtils.h"
#include "search_ui/Utils/StringExtensions.h"
#include "search_ui/Views/KSLabel.h"
#include "search_ui/WidgetData/WidgetDataDownloader.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Sections = SearchSettingsSections;
using Kind = SearchSettingsFeildType;
using Texts = I18NUtil::SettingsVC;
using Dialog = I18NUtil::SettingsVC::SyncAndConctactsDialog;
using Notifications = SearchKitConstants::CustomNotificationNames;

constexpr const char* kSceneIdentifier = "SearchSettingsViewController";
// These positions must match the data: sync stands third in tableViewSectionOrder, hence 2, and
// generateSearchSettingDataSource puts the widget row before the contacts row, hence 0 and 1.
// After a reordering without a change here, showLastSynced would write its text into another row's
// model.
constexpr int kSyncSection = 2;
constexpr int kWidgetSyncRow = 0;
constexpr int kContactsSyncRow = 1;
constexpr double kEstimatedRowHeight = 60;

std::string lastWidgetSyncText() {
  return Texts::LastSyncedTime() + KeloSearchKit::sharedInstance()->getLastWidgetSyncedTime();
}

std::string lastContactsSyncText() {
  return Texts::LastSyncedTime() + KeloSearchKit::sharedInstance()->getLastContactsSyncedTime();
}

// The text is taken by value because the helper changes its argument in place; the caller's title
// stays as it was.
std::string sentenceCase(std::string text) {
  removeUpperCaseExcepFirstChar(text);
  return text;
}

std::string sectionTitle(Sections section) {
  switch (section) {
    case Sections::appCustomization:
      return Texts::reOrderAndDefaultServiceSectionTitle();
    case Sections::histryAndSavedSearch:
      return Texts::HistryAndSavedSearchSectionTitle();
    case Sections::sync:
      return Texts::Sync();
    case Sections::searchResultsCustomization:
      return Texts::HighLightsAndPullToRefreshSectionTitle();
  }
  // The cases above return for every enumerator, so this is reached only by a value outside the
  // enum. With no default case, a compiler can warn when a new section has no title.
  return {};
}

// The screen a drill-down row opens; none when its factory gives none.
std::shared_ptr<ui::ViewController> subScreen(Kind kind) {
  switch (kind) {
    case Kind::appReorder:
      return ServiceReorderingViewController::vcInstanceFromStoryboard();
    case Kind::defaultService:
      return DefaultServiceSelectionViewController::vcInstanceFromStoryboard();
    case Kind::recentSearches:
      return SearchHistoryViewController::vcInstanceFromStoryboard();
    case Kind::savedSearches:
      return SavedSearchViewController::vcInstanceFromStoryboard();
    // The sync and toggle kinds have no screen of their own. didSelectRow returns for them before
    // it gets here, so a new drill-down kind needs a case above or its tap does nothing.
    default:
      return nullptr;
  }
}

}  // namespace

void SearchSettingsViewController::registerStoryboard() {
  auto& registry = ui::StoryboardRegistry::shared();
  registry.registerScene(kStoryboardName, kSceneIdentifier, [](const ui::Storyboard&) {
    return std::make_shared<SearchSettingsViewController>();
  });
  registry.setInitialScene(kStoryboardName, kSceneIdentifier);
  // viewDidLoad looks these nibs up by name, and the table can hand out the matching cells and
  // headers only once they are registered with it.
  DrillDownSettingsTableViewCell::registerNib();
  ToggleSettingsTableViewCell::registerNib();
  DataSyncingCell::registerNib();
  SettingsHeaderViewCell::registerNib();
}

std::shared_ptr<SearchSettingsViewController> SearchSettingsViewController::vcInstanceFromStoryboard() {
  const auto storyboard = ui::Storyboard::named(kStoryboardName);
  return storyboard ? std::dynamic_pointer_cast<SearchSettingsViewController>(
                          storyboard->instantiateInitialViewController())
                    : nullptr;
}

SearchSettingsViewController::SearchSettingsViewController()
    : KSTableViewController(ui::TableViewStyle::grouped),
      tableViewSectionOrder{Sections::appCustomization, Sections::histryAndSavedSearch, Sections::sync,
                            Sections::searchResultsCustomization} {}

// Builds the whole map anew. Within a section the vector's order is the order on screen. The
// last-sync texts are read here once, so a sync that ends later has to change the model through
// showLastSynced; a plain table reload would not fetch them again.
void SearchSettingsViewController::generateSearchSettingDataSource() {
  const auto row = [](Kind kind, std::string title, std::optional<std::string> image,
                      std::optional<std::string> second = std::nullopt) {
    return std::make_shared<SearchSettingsCellDataModal>(kind, std::move(title), std::move(image),
                                                         std::move(second));
  };
  tableViewDataSource = {
      {Sections::appCustomization,
       {row(Kind::appReorder, Texts::ServiceReorderingTitle(), "searchsdk-service-order"),
        row(Kind::defaultService, Texts::defaultServiceTitle(), "searchsdk-selection")}},
      {Sections::histryAndSavedSearch,
       {row(Kind::recentSearches, Texts::RecentSearches(), "searchsdk-history"),
        row(Kind::savedSearches, Texts::SavedSearches(), "searchsdk-save")}},
      {Sections::sync,
       {row(Kind::widgetSync, Texts::WidgetData(), "searchsdk-sync", lastWidgetSyncText()),
        row(Kind::contactsSync, Texts::SyncContacts(), "searchsdk-sync", lastContactsSyncText())}},
      {Sections::searchResultsCustomization,
       {row(Kind::searchHighlight, Texts::ShowHighlightsTitle(), std::nullopt),
        row(Kind::pullToRefresh, Texts::PullToRefreshTitle(), std::nullopt)}},
  };
}

void SearchSettingsViewController::viewDidLoad() {
  KSTableViewController::viewDidLoad();
  // The models are built before the table gets its data source, since numberOfRows answers 0 for a
  // section that is not in the map.
  generateSearchSettingDataSource();
  addBackButton();
  setTitle(Texts::SettingsVCTitle());
  if (const auto navigation = navigationController()) {
    if (const auto& pop = navigation->interactivePopGestureRecognizer()) {
      // The recognizer belongs to the navigation controller, which can outlive this screen, so it
      // is handed a weak reference.
      pop->setDelegate(
          std::weak_ptr<ui::GestureRecognizerDelegate>(sharedAs<SearchSettingsViewController>()));
      pop->setEnabled(true);
    }
  }
  const auto table = tableView();
  view()->setBackgroundColor(ColorConstants::SettingsVC::TableViewbackgroundColor());
  table->setBackgroundColor(ColorConstants::SettingsVC::TableViewbackgroundColor());
  table->setShowsVerticalScrollIndicator(false);
  table->setRowHeight(ui::TableView::kAutomaticDimension);
  table->setEstimatedRowHeight(kEstimatedRowHeight);
  const auto self = sharedAs<SearchSettingsViewController>();
  table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  // The nib's name doubles as the reuse identifier, and cellForRow dequeues with the same
  // constants. A cell registered under another name would not be found there.
  for (const char* cell : {DrillDownSettingsTableViewCell::kNibName, ToggleSettingsTableViewCell::kNibName,
                           DataSyncingCell::kNibName}) {
    if (const auto nib = ui::Nib::named(cell)) table->registerNib(*nib, cell);
  }
  if (const auto nib = ui::Nib::named(SettingsHeaderViewCell::kNibName)) {
    table->registerHeaderFooterNib(*nib, SettingsHeaderViewCell::kNibName);
  }
  selectDefaultItem();
}

void SearchSettingsViewController::viewWillAppear(bool animated) {
  KSTableViewController::viewWillAppear(animated);
  if (const auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
  // The default service and the toggles are read from the preferences while the cells are drawn,
  // so a reload on each appearance shows a choice just made on a sub-screen.
  tableView()->reloadData();
}

void SearchSettingsViewController::addBackButton() {
  navigationItem().setBackBarButtonItem(
      ui::BarButtonItem::withTitle(Texts::Tooltip::BackButton(), ui::BarButtonItemStyle::plain));
}

void SearchSettingsViewController::didPressBackButton() { popHostScreenStack(); }

void SearchSettingsViewController::selectDefaultItem() {
  // The first row is opened unasked only on a pad, beside the results and with the app not sharing
  // the screen. Anywhere else the settings list stays in front until the user taps.
  if (!isPresentedFromSearchResultVC() || !isPad() || isSplitOrSlideOver() || !splitViewController()) return;
  // Deferred to the main queue with a weak reference, so that nothing happens if the screen is
  // gone by then. Selecting a row in code does not call the delegate, hence the explicit
  // didSelectRow; row {0, 0} is the service reordering, whose screen then fills the detail side.
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<SearchSettingsViewController>())] {
    const auto self = weak.lock();
    if (!self) return;
    const ui::IndexPath first{0, 0};
    const auto table = self->tableView();
    table->selectRow(first, true, ui::TableViewScrollPosition::none);
    self->didSelectRow(*table, first);
  });
}

// Looks through the whole navigation stack of the split view's first column, not just its top. A
// stack of results and then settings gives true; no split view, an empty one, or a first column
// that is not a navigation controller gives false.
bool SearchSettingsViewController::isPresentedFromSearchResultVC() const {
  const auto split = splitViewController();
  if (!split || split->viewControllers().empty()) return false;
  const auto primary = std::dynamic_pointer_cast<ui::NavigationController>(split->viewControllers().front());
  if (!primary) return false;
  for (const auto& screen : primary->viewControllers()) {
    if (std::dynamic_pointer_cast<SearchResultsViewController>(screen)) return true;
  }
  return false;
}

bool SearchSettingsViewController::standsBesideResultsOnPad() const {
  return isPresentedFromSearchResultVC() && isPad();
}

int SearchSettingsViewController::numberOfSections(ui::TableView&) {
  return static_cast<int>(tableViewSectionOrder.size());
}

int SearchSettingsViewController::numberOfRows(ui::TableView&, int section) {
  if (section < 0 || section >= static_cast<int>(tableViewSectionOrder.size())) return 0;
  const auto found = tableViewDataSource.find(tableViewSectionOrder[static_cast<std::size_t>(section)]);
  return found == tableViewDataSource.end() ? 0 : static_cast<int>(found->second.size());
}

// Turns an index path into its model in two steps, section position to section and then row to
// model, checking the bounds of both. {2, 1} is the sync section's second row, the contacts sync;
// {2, 2} gives null because that section holds two rows. Callers must expect null: cellForRow
// answers with a blank cell and didSelectRow ignores the tap.
std::shared_ptr<SearchSettingsCellDataModal> SearchSettingsViewController::rowModel(
    const ui::IndexPath& indexPath) const {
  if (indexPath.section < 0 || indexPath.section >= static_cast<int>(tableViewSectionOrder.size()))
    return nullptr;
  const auto found =
      tableViewDataSource.find(tableViewSectionOrder[static_cast<std::size_t>(indexPath.section)]);
  if (found == tableViewDataSource.end() || indexPath.row < 0 ||
      indexPath.row >= static_cast<int>(found->second.size())) {
    return nullptr;
  }
  return found->second[static_cast<std::size_t>(indexPath.row)];
}

std::shared_ptr<ui::TableViewCell> SearchSettingsViewController::cellForRow(ui::TableView& tableView,
                                                                            const ui::IndexPath& indexPath) {
  const auto model = rowModel(indexPath);
  if (!model) return std::make_shared<ui::TableViewCell>();
  const auto kuid = settingsUserKuid();
  std::shared_ptr<ui::TableViewCell> made;
  switch (model->type) {
    case Kind::widgetSync:
    case Kind::contactsSync: {
      const auto cell = std::dynamic_pointer_cast<DataSyncingCell>(
          tableView.dequeueReusableCell(DataSyncingCell::kNibName, indexPath));
      if (!cell) return std::make_shared<ui::TableViewCell>();
      if (const auto title = cell->settingName()) title->setText(model->title);
      cell->setAccessoryType(ui::TableViewCellAccessoryType::none);
      cell->setImageName(model->imageName);
      if (const auto line = cell->lastSyncTime()) line->setText(model->subTitle);
      // A reload hands the rows out anew: the spinner goes with the contacts download started here.
      if (model->type == Kind::contactsSync && contactsEnd_) {
        cell->startActivityIndicator();
        // After a reload the spinner may run on another cell than the one confirmContactsSync
        // started. The newest one is remembered, so that contactsDownloadCompleted can stop it.
        contactsSpinnerRow_ = cell;
      }
      made = cell;
      break;
    }
    case Kind::searchHighlight:
    case Kind::pullToRefresh: {
      const auto cell = std::dynamic_pointer_cast<ToggleSettingsTableViewCell>(
          tableView.dequeueReusableCell(ToggleSettingsTableViewCell::kNibName, indexPath));
      if (!cell) return std::make_shared<ui::TableViewCell>();
      const bool highlight = model->type == Kind::searchHighlight;
      cell->setName(model->title);
      // valueChanged gets nothing but the cell, and this type tells it which preference the switch
      // belongs to.
      cell->type = highlight ? ToggleSettingsType::resultHighlight : ToggleSettingsType::pullToRefresh;
      // Without a user both toggles draw as on, and the short circuit keeps the missing id from
      // being dereferenced. With a user the stored preference decides.
      const bool on = !kuid || (highlight ? UserPrefManager::isResultHighlightingEnabled(*kuid)
                                          : UserPrefManager::isPullToRefreshEnabled(*kuid));
      cell->setSwitchedOn(on);
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
      cell->setDelegate(
          std::weak_ptr<ToggleSettingsTableViewCellDelegate>(sharedAs<SearchSettingsViewController>()));
      made = cell;
      break;
    }
    case Kind::appReorder:
    case Kind::defaultService:
    case Kind::recentSearches:
    case Kind::savedSearches: {
      const auto cell = std::dynamic_pointer_cast<DrillDownSettingsTableViewCell>(
          tableView.dequeueReusableCell(DrillDownSettingsTableViewCell::kNibName, indexPath));
      if (!cell) return std::make_shared<ui::TableViewCell>();
      cell->setName(model->title);
      cell->setImageName(model->imageName);
      if (model->type == Kind::defaultService) {
        if (const auto choice = cell->selectionItemLabel()) {
          // Without a user there is no stored choice to read, so the row names the All service.
          const auto service = kuid ? UserPrefManager::getDefaultServiceForUser(*kuid)
                                    : std::string(searchclient::KSClientServiceNameConstants::All);
          choice->setText(SearchKitUtil::getServiceDisplayName(service));
          choice->setHidden(false);
        }
      }
      made = cell;
      break;
    }
  }
  // Each drawn cell gets a view of its own, because a view can sit in only one parent at a time.
  auto selected = std::make_shared<ui::View>();
  selected->setBackgroundColor(ColorConstants::SettingsVC::SelectedServiceTableBGColor());
  made->setSelectedBackgroundView(selected);
  return made;
}

double SearchSettingsViewController::heightForFooter(ui::TableView&, int) {
  // For a double, min() is the smallest positive normal value, about 2.2e-308, and not a negative
  // number. The footer thus takes no visible room yet is not zero, which a grouped table may read
  // as a request for its default height.
  return std::numeric_limits<double>::min();
}

std::shared_ptr<ui::View> SearchSettingsViewController::viewForHeader(ui::TableView& tableView, int section) {
  const auto header = std::dynamic_pointer_cast<SettingsHeaderViewCell>(
      tableView.dequeueReusableHeaderFooterView(SettingsHeaderViewCell::kNibName));
  // A section out of range still returns the dequeued header, without setting its text, and a
  // failed dequeue returns null.
  if (!header || section < 0 || section >= static_cast<int>(tableViewSectionOrder.size())) return header;
  if (const auto label = header->headerName()) {
    // The theme is read on each call, so a header drawn after a theme change takes the new font
    // and colour.
    const auto theme = ThemeService::sharedInstance().theme();
    label->setText(platform::TextMatching::uppercased(
        sectionTitle(tableViewSectionOrder[static_cast<std::size_t>(section)])));
    label->setTextAlignment(ui::TextAlignment::left);
    customFontScaleFactor(*label, theme->font().withSize(kHeaderFontSize));
    label->setTextColor(theme->subTitleColor());
  }
  header->contentView()->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
  return header;
}

void SearchSettingsViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  // Beside the results on a pad the row stays selected, marking which screen the detail side
  // shows. Elsewhere the highlight goes at once. The sync rows open no detail screen, so their
  // case below clears the highlight on a pad too.
  if (!standsBesideResultsOnPad()) tableView.deselectRow(indexPath, true);
  const auto model = rowModel(indexPath);
  if (!model) return;
  switch (model->type) {
    case Kind::widgetSync:
    case Kind::contactsSync:
      showAlertViewWith(model->type, indexPath);
      tableView.deselectRow(indexPath, true);
      return;
    case Kind::searchHighlight:
    case Kind::pullToRefresh:
      // A tap on a toggle row changes nothing; its switch reports through valueChanged.
      return;
    default:
      break;
  }
  if (const auto screen = subScreen(model->type)) open(screen);
}

// Beside the results the screen replaces the detail side, wrapped in a navigation controller of
// its own so that it has a bar and can push further screens. Otherwise it is pushed onto the
// current stack; with no navigation controller either, nothing opens.
void SearchSettingsViewController::open(const std::shared_ptr<ui::ViewController>& screen) {
  const auto split = splitViewController();
  if (split && isPresentedFromSearchResultVC()) {
    split->showDetailViewController(ui::NavigationController::withRootViewController(screen));
    return;
  }
  if (const auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void SearchSettingsViewController::showAlertViewWith(SearchSettingsFeildType dataSyncType,
                                                     const ui::IndexPath& indexPath) {
  // Without a readable user id nothing is downloaded or stored for anyone.
  if (!settingsUserKuid()) return;
  const bool contacts = dataSyncType == Kind::contactsSync;
  // A running contacts sync is reported before the user is asked. A running widget sync is noticed
  // only after the confirmation, in confirmWidgetSync.
  if (contacts && WidgetDataDownloader::IsContactSyncInProgress) {
    performUIUpdatesOnMain([] { SnackbarUtils::showMessageWithDismiss(kContactSyncInProgress); });
    return;
  }
  auto dialog = ui::AlertController::make(contacts ? Dialog::SyncContacts() : Dialog::SyncData(),
                                          Dialog::DialogContentMessage(), ui::AlertControllerStyle::alert);
  // Kept so that the end of a download can close this question if it is still open.
  alertView = dialog;
  dialog->view()->setTintColor(ColorConstants::Components::AlertView::tintColor());
  // The screen holds the dialog, which holds its actions and their closures. A strong reference to
  // the screen in the closure would close that ring and keep them all alive.
  const std::weak_ptr<SearchSettingsViewController> weak = sharedAs<SearchSettingsViewController>();
  dialog->addAction(ui::AlertAction::make(sentenceCase(Dialog::SyncButtonTitle()),
                                          ui::AlertActionStyle::standard,
                                          [weak, contacts, indexPath](ui::AlertAction&) {
                                            const auto self = weak.lock();
                                            if (!self) return;
                                            if (contacts) {
                                              self->confirmContactsSync(indexPath);
                                            } else {
                                              self->confirmWidgetSync();
                                            }
                                          }));
  dialog->addAction(
      ui::AlertAction::make(sentenceCase(Dialog::CancelButtonTitle()), ui::AlertActionStyle::cancel));
  present(dialog, false);
}

// Waits for one end notification. The member pointers let both syncs share this code, each with
// its own token slot and handler. A filled slot means that an observer is already waiting, so a
// second call adds none and the handler cannot run twice for one end.
void SearchSettingsViewController::observeEnd(
    std::optional<platform::NotificationToken> SearchSettingsViewController::*slot, const char* name,
    void (SearchSettingsViewController::*handler)(bool)) {
  if (this->*slot) return;
  this->*slot = platform::NotificationCenter::defaultCenter().addObserver(
      name, nullptr,
      [weak = std::weak_ptr(sharedAs<SearchSettingsViewController>()), slot,
       handler](const platform::Notification& end) {
        // May come from a networking thread: everything happens on the main queue.
        performUIUpdatesOnMain([weak, slot, handler, succeeded = WidgetDataDownloader::succeeded(end)] {
          const auto self = weak.lock();
          // Two notifications can both be queued before the first block runs. The first empties
          // the slot, so the second finds nothing to do. The slot is emptied before the handler is
          // called, because cellForRow takes a filled contactsEnd_ to mean that the contacts row
          // should still spin.
          if (!self || !((*self).*slot)) return;
          ((*self).*slot).reset();
          ((*self).*handler)(succeeded);
        });
      });
}

void SearchSettingsViewController::confirmWidgetSync() {
  // Checked at confirmation time, since a sync may have begun while the question stood open.
  if (WidgetDataDownloader::IsWidgetSyncInProgress) {
    performUIUpdatesOnMain([] { SnackbarUtils::showMessageWithDismiss(kWidgetSyncInProgress); });
    return;
  }
  // The observer comes before the fetch; in the other order, an early end could be posted with
  // nobody listening, and the progress dialog below would stay up.
  observeEnd(&SearchSettingsViewController::widgetEnd_, Notifications::WidgetDataDownloadComplete,
             &SearchSettingsViewController::widgetDataDownloadCompleted);
  std::make_shared<WidgetDataDownloader>()->fetchWidgetData(true);
  auto dialog = ui::AlertController::make(Dialog::DialogBoxTitle(), Dialog::SyncProgressMsg(),
                                          ui::AlertControllerStyle::alert);
  // This dialog has no buttons, so it stays until widgetDataDownloadCompleted closes it through
  // this reference.
  syncingDialogAlert = dialog;
  dialog->view()->setTintColor(ColorConstants::Components::AlertView::tintColor());
  present(dialog, false);
}

void SearchSettingsViewController::confirmContactsSync(const ui::IndexPath& indexPath) {
  // showAlertViewWith has made this check already, but another contacts sync may have started
  // before the user confirmed.
  if (WidgetDataDownloader::IsContactSyncInProgress) {
    performUIUpdatesOnMain([] { SnackbarUtils::showMessageWithDismiss(kContactSyncInProgress); });
    return;
  }
  observeEnd(&SearchSettingsViewController::contactsEnd_, Notifications::ContactsDownloadComplete,
             &SearchSettingsViewController::contactsDownloadCompleted);
  std::make_shared<WidgetDataDownloader>()->startContactSync(true);
  // The table gives no cell for a row that is off screen. The spinner then starts in cellForRow
  // once the row is drawn, because contactsEnd_ is already set.
  if (const auto row = std::dynamic_pointer_cast<DataSyncingCell>(tableView()->cellForRow(indexPath))) {
    row->startActivityIndicator();
    contactsSpinnerRow_ = row;
  }
}

std::shared_ptr<DataSyncingCell> SearchSettingsViewController::visibleSyncRow(int row) {
  return std::dynamic_pointer_cast<DataSyncingCell>(tableView()->cellForRow({kSyncSection, row}));
}

void SearchSettingsViewController::showLastSynced(int row, const std::string& text) {
  // The row's model too: every later drawing of the table hands the row out anew from it.
  if (const auto model = rowModel({kSyncSection, row})) model->subTitle = text;
  // A row that is off screen needs no more than the model's new text, which it shows when it is
  // next drawn.
  if (const auto shown = visibleSyncRow(row)) {
    if (const auto line = shown->lastSyncTime()) line->setText(text);
  }
}

// A dialog with no presenting screen is no longer shown and is skipped. The completion runs only
// as part of a dismissal, so it is dropped along with a skipped one.
void SearchSettingsViewController::dismissIfShown(const std::shared_ptr<ui::AlertController>& dialog,
                                                  std::function<void()> completion) {
  if (dialog && dialog->presentingViewController()) dialog->dismissItself(true, std::move(completion));
}

void SearchSettingsViewController::widgetDataDownloadCompleted(bool succeeded) {
  dismissIfShown(alertView);
  // After a failure the row keeps the time of the last sync that worked.
  if (succeeded) showLastSynced(kWidgetSyncRow, lastWidgetSyncText());
  if (const auto row = visibleSyncRow(kWidgetSyncRow)) row->stopActivityIndicator();
  const std::string message = succeeded ? Dialog::DataSyncSuccesMsg() : kDataSyncFailed;
  // The message waits for the progress dialog to be gone, and the closure holds its own copy
  // because this method has returned by then.
  dismissIfShown(syncingDialogAlert, [message] { SnackbarUtils::showMessageWithDismiss(message); });
}

void SearchSettingsViewController::contactsDownloadCompleted(bool succeeded) {
  dismissIfShown(alertView);
  if (succeeded) showLastSynced(kContactsSyncRow, lastContactsSyncText());
  // Two cells can be involved: the one now on screen, and the one remembered when the spinner was
  // last started, which a reload may have replaced. Both are stopped, and the reference is cleared
  // for the next sync.
  if (const auto row = visibleSyncRow(kContactsSyncRow)) row->stopActivityIndicator();
  if (const auto started = contactsSpinnerRow_.lock()) started->stopActivityIndicator();
  contactsSpinnerRow_.reset();
  // The contacts sync shows no progress dialog, so its message need not wait for a dismissal.
  SnackbarUtils::showMessageWithDismiss(succeeded ? Dialog::ContactsSyncSuccessMsg() : kContactsSyncFailed);
}

// Stores the switch's new state for the current user and then tells the host, so a listener that
// reads the preference finds the new value. A cell without a type or a switch, or a missing user,
// changes nothing and tells nobody.
void SearchSettingsViewController::valueChanged(ToggleSettingsTableViewCell& cell) {
  if (!cell.type) return;
  const auto kuid = settingsUserKuid();
  const auto toggle = cell.settingsSwitch();
  if (!kuid || !toggle) return;
  const bool on = toggle->isOn();
  const auto listener = searchSettingsListener();
  if (*cell.type == ToggleSettingsType::pullToRefresh) {
    UserPrefManager::setPullToRefreshEnabled(on, *kuid);
    if (listener) on ? listener->didEnablePullToRefresh() : listener->didDisablePullToRefresh();
    return;
  }
  UserPrefManager::setResultHighlightingEnabled(on, *kuid);
  // Highlighting is set in two places, the user's preference and the shared kit object, and they
  // must agree. Pull to refresh is written to the preference alone.
  KeloSearchKit::sharedInstance()->setResultsHighlightingEnabled(on);
  if (listener) on ? listener->didEnableSearchHighlighting() : listener->didDisableSearchHighlighting();
}

}  // namespace searchkit
