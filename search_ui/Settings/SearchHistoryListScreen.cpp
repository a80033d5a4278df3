/*
 * Runs a table screen over one kind of stored search record, while subclasses supply the
 * predicate, the cell contents and the re-run. One fetched-results controller, created on first
 * need, is shared throughout: typing or changing the scope rewrites its predicate and fetches
 * again, and deletions go through its context. After such a change showListState brings the footer
 * note, the empty background and the delete-all button in line with the fetched rows. Queued
 * blocks and dialog actions hold the screen weakly, so they do not keep a closed screen alive.
 */
#include "search_ui/Settings/SearchHistoryListScreen.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/GregorianCalendar.h"
#include "platform/objectstore/FetchedResultsController.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Nib.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchController.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitErrorListener.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/Listeners/SearchSettingsActionListener.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Settings/SettingsUser.h"
#include "search_ui/Spotlight/SpotLightUtil.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "search_ui/Utils/StringExtensions.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using platform::objectstore::Predicate;

constexpr const char* kFetchFailure = "Error while fetching data from core data";
constexpr const char* kSaveFailure = "Error while saving data to core data";
constexpr double kFieldCornerRadius = 10;

// Takes the text by value because the helper changes its argument in place.
std::string sentenceCased(std::string text) {
  removeUpperCaseExcepFirstChar(text);
  return text;
}

// A template image is drawn in the tint colour of its view, so an icon has to pass through here
// before setTintColor can recolour it. Null comes back as null.
std::shared_ptr<const ui::Image> asTemplate(const std::shared_ptr<const ui::Image>& image) {
  return image ? image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate) : nullptr;
}

}  // namespace

// The positions are tied to the cases of periodOf: index 0 is unbounded, 1 is the day, 2 the week
// and 3 the month. A title that is added or moved needs the same change there.
const std::vector<std::string>& SearchHistoryListScreen::scopeTitles() {
  static const std::vector<std::string> kTitles{"All", "Today", "This Week", "This Month"};
  return kTitles;
}

// Turns a scope into a half-open range, lower bound included and upper bound excluded. On the
// 15th, scope 3 runs from the start of the 1st to the start of the 16th, so a row saved late on
// the 15th is in and one saved at the first instant of the 16th is out. The clock is read once, so
// both bounds belong to the same day even around midnight.
std::optional<SearchHistoryListScreen::Period> SearchHistoryListScreen::periodOf(int scopeIndex) {
  using platform::GregorianCalendar;
  const auto now = platform::Clock::current()->nowMilliseconds();
  const auto today = GregorianCalendar::startOfDay(now);
  const auto tomorrow = GregorianCalendar::addingDays(1, today);
  switch (scopeIndex) {
    case 1:
      return Period{today, tomorrow};
    case 2:
      return Period{GregorianCalendar::startOfWeek(now), tomorrow};
    case 3:
      return Period{GregorianCalendar::startOfMonth(now), tomorrow};
    // "All" and an index outside the known scopes both mean no time condition.
    default:
      return std::nullopt;
  }
}

SearchHistoryListScreen::SearchHistoryListScreen(Traits traits)
    : traits_(traits), searchController_(ui::SearchController::make()) {}

std::shared_ptr<platform::objectstore::FetchedResultsController>
SearchHistoryListScreen::fetchedResultsController() {
  // The controller is kept after its first creation, because updateSearchResults changes its
  // request in place. While there is no store, null is returned and nothing is kept, so a later
  // call tries again.
  if (fetchedResultsController_) return fetchedResultsController_;
  const auto stack = KeloSearchKit::sharedInstance()->coreDataStack();
  if (!stack) return nullptr;
  platform::objectstore::FetchRequest request{traits_.entityName};
  // Without a user the request matches nothing.
  request.predicate = listPredicate().value_or(Predicate::anyOf({}));
  // Descending by time. Together with the fetch limit this also decides which rows are listed: the
  // newest ones stay and the oldest are cut off.
  request.sortDescriptors = {{traits_.timeKey, false}};
  request.fetchLimit = kFetchLimit;
  fetchedResultsController_ =
      std::make_shared<platform::objectstore::FetchedResultsController>(std::move(request), stack->context());
  return fetchedResultsController_;
}

// The table setup registers the cell nib, so it has to come before the fetch, whose reload asks
// for cells.
void SearchHistoryListScreen::viewDidLoad() {
  KSTableViewController::viewDidLoad();
  configureSearchController();
  configureTableView();
  fetchList();
}

void SearchHistoryListScreen::configureSearchController() {
  const auto& bar = searchController_->searchBar();
  bar->setTintColor(ui::Color::white());
  bar->setBarTintColor(ui::Color::white());
  const auto theme = ThemeService::sharedInstance().theme();
  // The block holds the field weakly and does nothing if the field is gone by the time it runs.
  performUIUpdatesOnMain([field = std::weak_ptr(bar->searchTextField()), theme] {
    const auto shown = field.lock();
    if (!shown) return;
    shown->setTextColor(theme->titleColor());
    shown->setTintColor(theme->titleColor());
    shown->setPlaceholder(std::string(kSearchPlaceholder));
    // Set after the plain placeholder, since this version carries the light-gray colour.
    shown->setAttributedPlaceholder(ui::AttributedString(
        kSearchPlaceholder, {std::nullopt, ui::Color::lightGray(), std::nullopt, std::nullopt}));
    if (const auto magnifier = std::dynamic_pointer_cast<ui::ImageView>(shown->leftView())) {
      magnifier->setImage(asTemplate(magnifier->image()));
      magnifier->setTintColor(theme->titleColor());
    }
    // The clear button can be absent at this point; searchBarTextDidChange looks for it again once
    // text has been typed.
    if (const auto clear = shown->clearButton()) {
      const auto image = asTemplate(clear->image(ui::ControlState::normal));
      clear->setImage(image, ui::ControlState::normal);
      clear->setImage(image, ui::ControlState::highlighted);
      clear->setTintColor(theme->titleColor());
    }
    // The field's backdrop, where it has one before its clear button.
    if (const auto& inside = shown->subviews(); !inside.empty() && inside.front() != shown->clearButton()) {
      inside.front()->setBackgroundColor(ui::Color::white());
      inside.front()->layer().cornerRadius = kFieldCornerRadius;
      // The corner radius cuts off the view's contents only when clipping is on.
      inside.front()->setClipsToBounds(true);
    }
  });
  searchController_->setHidesNavigationBarDuringPresentation(true);
  setExtendedLayoutIncludesOpaqueBars(true);
  const auto barColor = theme->navigationBarTintColor();
  if (const auto navigation = navigationController()) {
    navigation->view()->setBackgroundColor(barColor);
    navigation->navigationBar()->setBackgroundColor(barColor);
    // An empty image replaces the bar's own background picture, which would otherwise cover the
    // colour set above.
    navigation->navigationBar()->setBackgroundImage(ui::Image::bitmap({0, 0}, 1));
  }
  bar->setBackgroundColor(barColor);
  // The screen owns the search controller, so the updater and the delegate refer back to it
  // weakly; strong references would form a cycle and keep both alive.
  searchController_->setSearchResultsUpdater(
      std::weak_ptr<ui::SearchResultsUpdating>(sharedAs<SearchHistoryListScreen>()));
  bar->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(sharedAs<SearchHistoryListScreen>()));
  bar->setScopeButtonTitles(scopeTitles());
  // Matches appear in this same table, so it must stay visible and usable during a search.
  searchController_->setObscuresBackgroundDuringPresentation(false);
  // Ties the search presentation to this screen, so the search bar does not stay up over a screen
  // pushed on top.
  setDefinesPresentationContext(true);
  // From system 11 the navigation item can host the search controller itself. Older systems get
  // the bar as the table's header, set up below.
  if (ui::SystemVersion::isAtLeast(11)) {
    navigationItem().setSearchController(searchController_);
    return;
  }
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<SearchHistoryListScreen>())] {
    const auto self = weak.lock();
    if (!self) return;
    const auto& header = self->searchController_->searchBar();
    const auto colors = self->tableHeaderColors();
    header->setBackgroundColor(colors.background);
    header->setTintColor(ui::Color::white());
    header->setBarTintColor(colors.barTint);
    // The table takes the header's height from its frame, so the frame has to be set before the
    // bar is handed over.
    header->setFrame({0, 0, self->tableView()->bounds().width(), header->fullHeight()});
    self->tableView()->setTableHeaderView(header);
  });
}

SearchHistoryListScreen::TableHeaderColors SearchHistoryListScreen::tableHeaderColors() const {
  return {ui::Color::white(), KeloSearchKit::sharedInstance()->searchKitConfigOrDefault()->getSearchKitThemeColor()};
}

void SearchHistoryListScreen::configureTableView() {
  if (const auto navigation = navigationController()) navigation->navigationBar()->setTranslucent(false);
  navigationItem().setTitle(screenTitle());
  auto back = ui::BarButtonItem::withTitle(I18NUtil::SettingsVC::Tooltip::BackButton());
  // The system's back button is replaced so that leaving goes through goBack, which ends an active
  // search first.
  back->setTarget(sharedAs<SearchHistoryListScreen>(), &SearchHistoryListScreen::goBack);
  navigationItem().setHidesBackButton(true);
  navigationItem().setLeftBarButtonItem(std::move(back));
  const auto table = tableView();
  table->setKeyboardDismissMode(ui::ScrollViewKeyboardDismissMode::onDrag);
  table->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
  // Registered under the same identifier by which cellForRow and didSelectRow dequeue.
  if (const auto nib = ui::Nib::named(traits_.cellIdentifier))
    table->registerNib(*nib, traits_.cellIdentifier);
}

// Runs whenever the list turns out to have rows and simply replaces the right-hand item;
// showEmptyState takes it away again. The original rendering mode keeps the picture's own colours
// instead of the bar's tint.
void SearchHistoryListScreen::addDeleteAllNavigationButton() {
  const auto image = ui::Image::named(kDeleteAllImage, KeloSearchKit::frameworkBundle());
  auto item = ui::BarButtonItem::withImage(
      image ? image->withRenderingMode(ui::ImageRenderingMode::alwaysOriginal) : nullptr);
  item->setTarget(sharedAs<SearchHistoryListScreen>(), &SearchHistoryListScreen::confirmClearAll);
  navigationItem().setRightBarButtonItem(std::move(item));
}

// Gives true only when there is a controller and its fetch succeeded. A missing controller is
// logged and reported like a failed fetch, with a default error in place of a real one.
bool SearchHistoryListScreen::performFetch() {
  const auto controller = fetchedResultsController();
  std::optional<platform::Error> failure;
  if (controller && controller->performFetch(&failure)) return true;
  SearchKitLogger::errorLog(kFetchFailure, failure.value_or(platform::Error{}));
  tellError(&SearchKitErrorListener::dbRecordFetchFailed);
  return false;
}

void SearchHistoryListScreen::fetchList() {
  // Without a predicate there is no owner to list for, so the fetch is skipped and no error is
  // reported; showListState then finds no rows.
  if (listPredicate() && performFetch()) reloadOnNextTurn();
  showListState();
}

void SearchHistoryListScreen::reloadOnNextTurn() {
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<SearchHistoryListScreen>())] {
    if (const auto self = weak.lock()) self->tableView()->reloadData();
  });
}

// Rebuilds the whole predicate from the bar's current text and scope, so nothing carries over from
// the last search. Typing "inv" under "Today" asks for rows whose text contains "inv" in any case,
// that match the owner's predicate and whose time lies between the start of today and the start of
// tomorrow. With no text and "All", only the owner's predicate is left.
void SearchHistoryListScreen::updateSearchResults(ui::SearchController&) {
  const auto owner = listPredicate();
  const auto controller = fetchedResultsController();
  if (!owner || !controller) {
    showListState();
    return;
  }
  const auto& bar = *searchController_->searchBar();
  std::vector<Predicate> conditions;
  // Used as typed, blanks and all.
  if (!bar.text().empty()) conditions.push_back(Predicate::containsIgnoringCase(traits_.textKey, bar.text()));
  // Added whatever the text and scope are, since without it a search would also list rows of other
  // accounts.
  conditions.push_back(*owner);
  if (const auto period = periodOf(bar.selectedScopeButtonIndex())) {
    conditions.push_back(Predicate::greaterThanOrEqual(traits_.timeKey, period->lower));
    conditions.push_back(Predicate::lessThan(traits_.timeKey, period->upper));
  }
  // Only the predicate is replaced; the request keeps its newest-first order and its limit, so a
  // search is cut off in the same way as the full list.
  controller->fetchRequest().predicate = Predicate::allOf(std::move(conditions));
  performFetch();
  reloadOnNextTurn();
  showListState();
  tell(traits_.searched);
}

// Reads the field and not the accessor, so that showing the state does not create a controller.
// The footer is settled before the early return, which clears an old note when the list has become
// empty.
void SearchHistoryListScreen::showListState() {
  const auto controller = fetchedResultsController_;
  showLimitNote();
  if (!controller || controller->fetchedObjects().empty()) {
    showEmptyState();
    return;
  }
  addDeleteAllNavigationButton();
  tableView()->setBackgroundView(nullptr);
}

// Says in the footer that rows were left out. With a limit of 100 and 140 matches it would read
// "The newest 100 of 140", followed by the noun from the traits; with exactly 100 matches there is
// no note.
void SearchHistoryListScreen::showLimitNote() {
  const auto controller = fetchedResultsController_;
  std::optional<std::size_t> matching;
  // The extra count query is made only when the list has reached the limit, as a shorter list is
  // known to be complete.
  if (controller && controller->fetchedObjects().size() >= kFetchLimit) {
    auto all = controller->fetchRequest();
    // Zero lifts the limit, which would otherwise cap the count too. The change is made on a copy,
    // so the controller's own request stays limited.
    all.fetchLimit = 0;
    matching = controller->managedObjectContext()->count(all);
  }
  const auto table = tableView();
  // A count that could not be obtained is treated like a complete list, and an earlier note is
  // removed.
  if (!matching || *matching <= kFetchLimit) {
    if (table->tableFooterView()) table->setTableFooterView(nullptr);
    return;
  }
  auto note = KSLabel::make<KSSubtitleLabel>({0, 0, table->bounds().width(), kLimitNoteHeight});
  // Zero means any number of lines, so a long note wraps instead of being cut off.
  note->setNumberOfLines(0);
  note->setTextAlignment(ui::TextAlignment::center);
  note->setText("The newest " + std::to_string(kFetchLimit) + " of " + std::to_string(*matching) + " " +
                traits_.rowsNoun + " are listed.");
  table->setTableFooterView(std::move(note));
}

// Takes the delete-all button away, as there is nothing to delete, and puts the text behind the
// table. showListState removes this background as soon as there are rows.
void SearchHistoryListScreen::showEmptyState() {
  navigationItem().setRightBarButtonItem(nullptr);
  const auto table = tableView();
  const auto frame = table->frame();
  auto background = std::make_shared<ui::View>(frame);
  background->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
  // Centres the label vertically: in a table 600 high, a label 40 high would start at (600 - 40) /
  // 2 = 280.
  auto label = KSLabel::make<KSSubtitleLabel>(
      {0, (frame.height() - kEmptyLabelHeight) / 2, frame.width(), kEmptyLabelHeight});
  label->setText(std::string(traits_.emptyText));
  label->setTextAlignment(ui::TextAlignment::center);
  background->addSubview(label);
  table->setBackgroundView(std::move(background));
}

bool SearchHistoryListScreen::searchBarShouldBeginEditing(ui::SearchBar&) {
  // Undone by searchBarCancelButtonClicked, which switches the light status bar back on.
  setIsLightStatusBar(false);
  return true;
}

void SearchHistoryListScreen::searchBarCancelButtonClicked(ui::SearchBar&) {
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<SearchHistoryListScreen>())] {
    if (const auto self = weak.lock()) self->setIsLightStatusBar(true);
  });
}

// Recolours the clear button once per screen. The flag is checked here and again inside the block,
// because several keystrokes may queue blocks before the first one runs. It is set only after the
// button was found and tinted, so a button that is not there yet is looked for again at the next
// keystroke.
void SearchHistoryListScreen::searchBarTextDidChange(ui::SearchBar& searchBar,
                                                     const std::string& searchText) {
  if (searchText.empty() || clearButtonTintColorChanged) return;
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<SearchHistoryListScreen>()),
                          field = std::weak_ptr(searchBar.searchTextField())] {
    const auto self = weak.lock();
    const auto shown = field.lock();
    const auto clear = shown ? shown->clearButton() : nullptr;
    if (!self || !clear || !clear->image(ui::ControlState::normal) || self->clearButtonTintColorChanged)
      return;
    const auto image = asTemplate(clear->image(ui::ControlState::normal));
    for (const auto state :
         {ui::ControlState::normal, ui::ControlState::highlighted, ui::ControlState::selected}) {
      clear->setImage(image, state);
    }
    clear->setTintColor(ui::Color::black());
    self->clearButtonTintColorChanged = true;
  });
}

void SearchHistoryListScreen::searchBarSelectedScopeButtonIndexDidChange(ui::SearchBar&, int) {
  // The index passed in is not needed, since updateSearchResults reads the selected scope from the
  // bar.
  updateSearchResults(*searchController_);
}

int SearchHistoryListScreen::numberOfRows(ui::TableView&, int section) {
  if (section != 0 || !fetchedResultsController_) return 0;
  return static_cast<int>(fetchedResultsController_->fetchedObjects().size());
}

// An index path can be older than the latest fetch, so a row past the end gives null instead of
// reading out of bounds. Callers have to check for it.
std::shared_ptr<platform::objectstore::ManagedObject> SearchHistoryListScreen::entryAt(
    const ui::IndexPath& indexPath) {
  if (indexPath.section != 0 || !fetchedResultsController_ || indexPath.row < 0) return nullptr;
  const auto& objects = fetchedResultsController_->fetchedObjects();
  const auto row = static_cast<std::size_t>(indexPath.row);
  return row < objects.size() ? objects[row] : nullptr;
}

std::shared_ptr<ui::TableViewCell> SearchHistoryListScreen::cellForRow(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) {
  if (indexPath.section != 0) return std::make_shared<ui::TableViewCell>();
  auto cell = tableView.dequeueReusableCell(traits_.cellIdentifier, indexPath);
  if (const auto entry = entryAt(indexPath); cell && entry) fill(*cell, entry);
  // The table must be given a cell for each row it asks about, so a blank one stands in when none
  // could be dequeued.
  return cell ? cell : std::make_shared<ui::TableViewCell>();
}

void SearchHistoryListScreen::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  const auto entry = entryAt(indexPath);
  tableView.deselectRow(indexPath, true);
  if (!entry) return;
  auto cell = tableView.cellForRow(indexPath);
  // The table has no cell for a row that is off screen. One is dequeued and filled then, because a
  // subclass may take the dialog's text from the cell's label.
  if (!cell) {
    cell = tableView.dequeueReusableCell(traits_.cellIdentifier, indexPath);
    if (cell) fill(*cell, entry);
  }
  const auto text = cell ? rerunText(*cell, *entry) : std::string();
  auto dialog = ui::AlertController::make(std::string(traits_.rerunTitle), " \"" + text + "\" ",
                                          ui::AlertControllerStyle::alert);
  dialog->view()->setTintColor(ColorConstants::Components::AlertView::tintColor());
  dialog->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::cancel));
  // The action keeps the entry itself and not its index path, so a fetch made while the dialog is
  // open cannot switch it to another row.
  dialog->addAction(ui::AlertAction::make(
      "Search", ui::AlertActionStyle::standard,
      [weak = std::weak_ptr(sharedAs<SearchHistoryListScreen>()), entry](ui::AlertAction&) {
        const auto self = weak.lock();
        // The listener hears of the re-run only when the subclass reports that it took place.
        if (self && self->rerun(entry)) self->tell(self->traits_.reran);
      }));
  present(dialog, true);
}

void SearchHistoryListScreen::commitEditingStyle(ui::TableView& tableView,
                                                 ui::TableViewCellEditingStyle style,
                                                 const ui::IndexPath& indexPath) {
  if (style != ui::TableViewCellEditingStyle::delete_) return;
  const auto cell = tableView.cellForRow(indexPath);
  if (!cell) return;
  // The cell is passed on and not the index path: rows may have moved by the time the block runs,
  // and deleteRow looks up the current path.
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<SearchHistoryListScreen>()), cell] {
    if (const auto self = weak.lock()) self->deleteRow(*cell);
  });
}

// Deletes one record from the store, the system index and the table, in that order. A cell that is
// no longer in the table, or has no entry behind it, changes nothing.
void SearchHistoryListScreen::deleteRow(ui::TableViewCell& cell) {
  const auto table = tableView();
  const auto indexPath = table->indexPath(cell);
  const auto entry = indexPath ? entryAt(*indexPath) : nullptr;
  const auto controller = fetchedResultsController_;
  if (!entry || !controller) return;
  auto& context = *controller->managedObjectContext();
  // Read before the deletion, while the record still has its values.
  const auto item = indexItemOf(*entry);
  table->beginUpdates();
  context.deleteObject(entry);
  auto failure = context.save();
  // numberOfRows counts the fetched objects, so the fetch has to be repeated before endUpdates
  // makes the table ask for its counts.
  if (!failure) controller->performFetch(&failure);
  if (failure) {
    SearchKitLogger::errorLog(kSaveFailure, *failure);
    tellError(&SearchKitErrorListener::failedToPersistDatabase);
    // The entry stays, in the store and on the screen.
    context.rollback();
    controller->performFetch();
  } else {
    // The index item goes only after the save and the fetch succeeded, so a failed save does not
    // cost a stored record its search item.
    if (item) removeIndexItems({*item});
    table->deleteRows({*indexPath}, ui::TableViewRowAnimation::left);
  }
  showListState();
  table->endUpdates();
  if (failure) table->reloadData();
}

void SearchHistoryListScreen::goBack() {
  // An active search is presented over this screen, so it is ended before the screen is popped.
  searchController_->setActive(false);
  popHostScreenStack();
}

void SearchHistoryListScreen::confirmClearAll() {
  auto dialog = ui::AlertController::make(clearAllTitle(), std::nullopt, ui::AlertControllerStyle::alert);
  dialog->view()->setTintColor(ColorConstants::Components::AlertView::tintColor());
  using Texts = I18NUtil::SettingsVC::HistryAndSavedSearchVC;
  dialog->addAction(
      ui::AlertAction::make(sentenceCased(Texts::CancelButton()), ui::AlertActionStyle::cancel));
  dialog->addAction(
      ui::AlertAction::make(sentenceCased(Texts::ClearButton()), ui::AlertActionStyle::standard,
                            [weak = std::weak_ptr(sharedAs<SearchHistoryListScreen>())](ui::AlertAction&) {
                              if (const auto self = weak.lock()) self->clearAll();
                            }));
  present(dialog, true);
}

// Deletes all of the owner's rows of this entity. The condition is the account alone, so rows
// hidden by the current text or scope, or cut off by the fetch limit, go as well. Without an owner
// or a store nothing happens, and the listener is not told.
void SearchHistoryListScreen::clearAll() {
  const auto kuid = ownerKUID();
  const auto controller = fetchedResultsController();
  if (!kuid || !controller) return;
  auto& context = *controller->managedObjectContext();
  // Only the current user's rows: other accounts of the device keep theirs.
  const auto mine = Predicate::equal("account_kuid", *kuid);
  // One error variable links the steps: each of them runs only while it is empty, so the first
  // failure stops the rest and is the one that gets logged.
  std::optional<platform::Error> failure;
  std::vector<std::string> items;
  // The identifiers are collected first, because after the batch delete there are no rows left to
  // read them from.
  if (traits_.indexed) {
    if (const auto rows = context.fetch({traits_.entityName, mine}, &failure)) {
      for (const auto& row : *rows) {
        if (auto item = indexItemOf(*row)) items.push_back(std::move(*item));
      }
    }
  }
  if (!failure) failure = context.executeBatchDelete(traits_.entityName, mine);
  if (!failure) failure = context.save();
  // A batch delete works on the store directly, so the controller would go on holding the deleted
  // rows without a new fetch.
  if (!failure) controller->performFetch(&failure);
  if (failure) {
    SearchKitLogger::errorLog(traits_.clearAllFailure, *failure);
    tellError(&SearchKitErrorListener::dbRecordDeleteFailed);
  } else {
    if (!items.empty()) removeIndexItems(std::move(items));
    showListState();
    reloadOnNextTurn();
  }
  tell(traits_.clearedAll);
}

void SearchHistoryListScreen::removeIndexItems(std::vector<std::string> identifiers) const {
  SpotLightUtil::sharedInstance().deletedSpotLightIndexFor(std::move(identifiers),
                                                           [](std::optional<platform::Error>) {});
}

// Calls the listener method that the traits name, which lets one base class report for different
// lists. Nothing is sent without an owner or a listener.
void SearchHistoryListScreen::tell(Tell what) const {
  if (!ownerKUID()) return;
  if (const auto listener = searchSettingsListener()) ((*listener).*what)();
}

// Unlike tell, this does not ask for an owner, so a store error is reported even when no user id
// is known. Without an error listener the call does nothing.
void SearchHistoryListScreen::tellError(void (SearchKitErrorListener::*what)()) const {
  const auto listeners = KeloSearchKit::sharedInstance()->searchKitEventListeners();
  if (const auto listener = listeners ? listeners->getErrorListener() : nullptr) ((*listener).*what)();
}

}  // namespace searchkit
