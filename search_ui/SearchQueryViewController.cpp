/*
 * Runs the query screen: a search bar in the navigation bar above a table of service, contact,
 * recent-search and saved-search suggestions. Typing, clearing, a finished download or "Show more"
 * searches again through queryVCHelper_, and the table then reloads from its controllers. The
 * typed text, the mentioned contact and the service-row flag live in static QueryVC fields, which
 * viewWillAppear fills before the rows are read. Tapping a row first writes its text or mention
 * into that state, then opens the results. Work arriving through closures holds the screen weakly
 * and runs on the main queue, which the helper requires.
 */
#include "search_ui/SearchQueryViewController.h"

#include <utility>

#include "platform/foundation/Notification.h"
#include "platform/objectstore/FetchedResultsController.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/DataStore/UserContacts.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/HostListener.h"
#include "search_ui/Listeners/ResultActionListener.h"
#include "search_ui/Listeners/SuggestionActionListener.h"
#include "search_ui/Navigation/KSSplitViewUtil.h"
#include "search_ui/OriSearchKitDelegate.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/ResultVCUseCases.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Suggestions/ContactSuggestionTableViewCell.h"
#include "search_ui/Suggestions/HistorySuggestionTableViewCell.h"
#include "search_ui/Suggestions/MentionText.h"
#include "search_ui/Suggestions/QueryVCSearchBar.h"
#include "search_ui/Suggestions/SavedSearchSuggestionTableViewCell.h"
#include "search_ui/Suggestions/ServiceSuggestionCell.h"
#include "search_ui/Suggestions/SuggestionFooterTableViewCell.h"
#include "search_ui/Suggestions/SuggestionSectionHeaderCellIOS11.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ApplicationExtensions.h"
#include "search_ui/Utils/ButtonExtensions.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/SplitViewControllerExtensions.h"
#include "search_ui/Views/KSLabel.h"
#include "search_ui/WidgetData/WidgetDataDownloader.h"
#include "search_ui/WidgetData/WidgetDataFailure.h"
#include "search_ui/WidgetData/WidgetDataFailureNotice.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using QueryVC = SearchResultsViewModel::QueryVC;

// Starting limit of the three searchable sections, set again on each appearance, so rows gained
// through "Show more" do not survive leaving the screen and coming back.
constexpr std::int64_t kRowsAtAppearance = 3;
constexpr std::int64_t kShowMoreRows = 5;
// The fixed 2.5 vertical offset in searchbar() is half of this, which centres the search bar: a
// navigation bar 44 high gives a search bar 39 high with 2.5 above and below. Change the two
// together.
constexpr double kBarHeightLoss = 5;
constexpr double kBackButtonSide = 30;
constexpr double kQueryLineHeight = 1;
constexpr double kQueryLineShadowOpacity = 0.5;
// Below it the navigation bar takes its style from the host's status bar setting.
constexpr int kQueryBarStyleFollowsSystem = 13;
const ui::EdgeInsets kTitleViewMargins{0, 5, 0, 5};

bool queryScreenOnPad() {
  return ui::Application::shared().traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad;
}

// Cell classes used here need a kReuseIdentifier, a default constructor and awakeFromNib(). The
// factory calls awakeFromNib() itself because the cell is built in code, where no nib loader would
// do so.
template <class Cell>
void registerCell(ui::TableView& table) {
  table.registerCell(Cell::kReuseIdentifier, [] {
    auto cell = std::make_shared<Cell>();
    cell->awakeFromNib();
    return cell;
  });
}

}  // namespace

// Created on first use, since its size comes from the navigation bar of the controller this screen
// sits in. Later calls return the same bar and do not measure again; a width change is handled by
// placeTitleView().
const std::shared_ptr<QueryVCSearchBar>& SearchQueryViewController::searchbar() {
  if (!searchbar_) {
    const auto navigation = navigationController();
    const auto bar = navigation ? navigation->navigationBar()->frame() : ui::Rect();
    searchbar_ =
        std::make_shared<QueryVCSearchBar>(ui::Rect(0, 2.5, bar.width(), bar.height() - kBarHeightLoss));
    // Assigned before setUp(), so that the bar already knows its screen while it sets itself up.
    searchbar_->parentVC = sharedAs<SearchQueryViewController>();
    searchbar_->setUp();
  }
  return searchbar_;
}

// Adds two views of the same frame at the top edge: the shadow first, then the line, which
// therefore lies over it. Colours wait for viewDidLoad(), which finds the shadow again by its tag
// and the line through separatorLine.
void SearchQueryViewController::loadView() {
  KSQueryBaseController::loadView();
  const auto root = view();
  const auto width = root->bounds().width();
  auto shadow = std::make_shared<ui::View>(ui::Rect(0, 0, width, kQueryLineHeight));
  shadow->setTag(kShadowViewTag);
  shadow->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth);
  auto line = std::make_shared<ui::View>(ui::Rect(0, 0, width, kQueryLineHeight));
  line->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth);
  root->addSubview(shadow);
  root->addSubview(line);
  // Held weakly by the screen; the root view owns the line, so users of this field must lock it
  // and check the result.
  separatorLine = line;
}

// The order matters: the table must exist before the failure notice is made for it, and both are
// in place before the download observers can call back into the screen.
void SearchQueryViewController::viewDidLoad() {
  KSQueryBaseController::viewDidLoad();
  configureKSNavigationbar();
  configureTableView();
  if (const auto line = separatorLine.lock()) {
    line->setBackgroundColor(ColorConstants::Components::SeparatorLine::BackgroundColor());
  }
  if (const auto shadow = view()->viewWithTag(kShadowViewTag)) {
    shadow->layer().shadowRadius = 0;
    shadow->layer().shadowOpacity = kQueryLineShadowOpacity;
    shadow->layer().shadowColor = ui::Color::gray();
  }
  // The screen's own handler below brings its suggestions; the notice only says the failure.
  failureNotice_ = WidgetDataFailureNotice::make(suggestionTableView_, nullptr);
  failureNotice_->update();
  // The outcome is read from the notification inside the handler, and only that bool travels on to
  // the main queue. The weak capture keeps the registration from holding the screen alive; once
  // the screen is gone the cast yields null and nothing happens.
  widgetDownloadObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
      kWidgetDownloadComplete, nullptr, [weak = weak_from_this()](const platform::Notification& end) {
        if (const auto self = std::dynamic_pointer_cast<SearchQueryViewController>(weak.lock())) {
          self->widgetDownloadCompleted(WidgetDataDownloader::succeeded(end));
        }
      });
  contactsDownloadObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
      SearchKitConstants::CustomNotificationNames::ContactsDownloadComplete, nullptr,
      [weak = weak_from_this()](const platform::Notification& end) {
        // A failed contacts download changes nothing here: the suggestions already fetched stay as
        // they are.
        if (!WidgetDataDownloader::succeeded(end)) return;
        performUIUpdatesOnMain([weak] {
          if (const auto self = std::dynamic_pointer_cast<SearchQueryViewController>(weak.lock())) {
            self->refetchSuggestions();
          }
        });
      });
}

// Builds the title view and the back button once per load. The bar starts with the text of the
// last results search; viewWillAppear() later sets the text that belongs to the current search
// state.
void SearchQueryViewController::configureKSNavigationbar() {
  const auto navigation = navigationController();
  if (navigation) {
    if (navigation->topViewController().get() == this) navigation->setNavigationBarHidden(false, true);
    // Being the navigation delegate is what brings the animationControllerFor() calls, where the
    // keyboard is put away on a pop.
    navigation->setDelegate(sharedAs<SearchQueryViewController>());
  }
  const auto& bar = searchbar();
  bar->setDelegate(sharedAs<SearchQueryViewController>());
  bar->setBackgroundColor(ui::Color::white());
  bar->setAccessibilityIdentifier("searchQueryBar");
  focusBar();
  bar->setText(SearchResultsViewModel::ResultVC::searchText);
  bar->setLayoutMargins(kTitleViewMargins);
  navigationItem().setTitleView(bar);

  auto back = std::make_shared<ui::Button>(ui::Rect(0, 0, kBackButtonSide, kBackButtonSide));
  back->setAccessibilityIdentifier(kBackButtonIdentifier);
  back->setImage(ui::Image::named(kBackImage, KeloSearchKit::frameworkBundle()));
  back->addTarget(sharedAs<SearchQueryViewController>(), &SearchQueryViewController::didPressBack,
                  ui::ControlEvent::touchUpInside);
  changeTintColor(*back, buttonTintColor().value_or(ui::Color::gray()), ui::ControlState::normal);
  // The system back button would pop without running didPressBack(), which also resets the search
  // state and tells the host, so a custom button takes its place.
  navigationItem().setHidesBackButton(true);
  navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
}

// Needs the root view, whose bounds it takes. The cell and header classes are registered here
// under the identifiers that cellForRow(), viewForHeader(), viewForFooter() and didSelectRow()
// dequeue; a new kind of cell has to be registered here as well.
void SearchQueryViewController::configureTableView() {
  suggestionTableView_ = std::make_shared<ui::TableView>(view()->bounds());
  suggestionTableView_->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth |
                                            ui::AutoresizingMask::flexibleHeight);
  suggestionTableView_->setAccessibilityIdentifier(kTableIdentifier);
  suggestionTableView_->setDataSource(sharedAs<SearchQueryViewController>());
  suggestionTableView_->setDelegate(sharedAs<SearchQueryViewController>());
  suggestionTableView_->setAllowsSelection(true);
  const auto background = ThemeService::sharedInstance().theme()->viewBackGroundColor();
  view()->setBackgroundColor(background);
  suggestionTableView_->setBackgroundColor(background);
  // An empty footer view stops a plain table from drawing separators for blank rows below the last
  // suggestion.
  suggestionTableView_->setTableFooterView(std::make_shared<ui::View>());
  suggestionTableView_->setContentInset({});
  suggestionTableView_->setKeyboardDismissMode(ui::ScrollViewKeyboardDismissMode::onDrag);
  registerCell<ContactSuggestionTableViewCell>(*suggestionTableView_);
  registerCell<HistorySuggestionTableViewCell>(*suggestionTableView_);
  registerCell<SavedSearchSuggestionTableViewCell>(*suggestionTableView_);
  registerCell<ServiceSuggestionCell>(*suggestionTableView_);
  registerCell<SuggestionFooterTableViewCell>(*suggestionTableView_);
  suggestionTableView_->registerHeaderFooterView(SuggestionSectionHeaderCellIOS11::kReuseIdentifier, [] {
    auto header = std::make_shared<SuggestionSectionHeaderCellIOS11>();
    header->awakeFromNib();
    return header;
  });
  // Under the line and its shadow.
  view()->insertSubview(suggestionTableView_, 0);
}

void SearchQueryViewController::focusBar() {
  // Kept until the bar is on screen and takes the keyboard, which it cannot while the view loads.
  if (isBecomeFirstResponse && searchbar()->becomeFirstResponder()) isBecomeFirstResponse = false;
}

// Does nothing in other display modes. In side-by-side mode it gives this screen the full width,
// and it is called both before appearing and after each layout pass, so a layout that restores
// another ratio is corrected.
void SearchQueryViewController::fillSplitViewInSideBySideMode() {
  if (!isSideBySide(KeloSearchKit::sharedInstance()->getKSiPadDisplayMode())) return;
  if (const auto split = splitViewController()) changeSplitScreenRatio(*split, 1.0);
}

// Brings the bar and the static query state in line before the table reloads. Two cases are told
// apart by ResultVC::isNewSearch: a new search starts without text or mention, while a return from
// the results takes over the text and contact that were searched there.
void SearchQueryViewController::viewWillAppear(bool animated) {
  KSQueryBaseController::viewWillAppear(animated);
  fillSplitViewInSideBySideMode();
  if (queryScreenOnPad() && !isSplitOrSlideOver() && splitViewController()) {
    KSSplitViewUtil::ShowDetailVC(sharedAs<SearchQueryViewController>(), "");
  }
  const auto navigation = navigationController();
  if (navigation && !ui::SystemVersion::isAtLeast(kQueryBarStyleFollowsSystem)) {
    navigation->navigationBar()->setBarStyle(ui::NavigationBar::BarStyle::standard);
  }
  const auto& bar = searchbar();
  bar->awakeFromNib();
  focusBar();
  // A screen pushed over this one on the same turn (the download screen, which hides the bar while it
  // blocks input) owns the bar.
  if (navigation && navigation->topViewController().get() == this) navigation->setNavigationBarHidden(false, animated);
  if (const auto tabs = tabBarController()) tabs->tabBar()->setHidden(false);
  if (SearchResultsViewModel::ResultVC::isNewSearch) {
    // The flag is used up here, so the next appearance counts as a return to an existing search
    // unless something sets it again.
    SearchResultsViewModel::ResultVC::isNewSearch = false;
    QueryVC::suggestionKUID = -1;
    QueryVC::suggestionPageSearchText.clear();
    QueryVC::isAtMensionSelected = false;
    if (const auto listener = hostListener(&SearchKitEventListeners::getResultActionListener)) {
      listener->didSelectNewSearch();
    }
  } else {
    // ResultVC holds what the results screen searched for; copying it back lets the user edit that
    // query. The mention flag must match isContactSearch, because numberOfRows() hides the
    // contacts while a mention is active.
    QueryVC::suggestionContactName = SearchResultsViewModel::ResultVC::contactName;
    QueryVC::isAtMensionSelected = SearchResultsViewModel::ResultVC::isContactSearch;
    QueryVC::suggestionPageSearchText = SearchResultsViewModel::ResultVC::searchText;
  }
  bar->setText(QueryVC::suggestionPageSearchText);
  // Decides whether the services section has its one row: with an empty text the row shows, with
  // "report" in the bar it does not. It has to follow the text assignment above, which both
  // branches feed.
  QueryVC::isSuggestionServiceIconTapped = QueryVC::suggestionPageSearchText.empty();
  performUIUpdatesOnMain([weak = weak_from_this()] {
    const auto self = std::dynamic_pointer_cast<SearchQueryViewController>(weak.lock());
    if (!self) return;
    self->searchbar()->awakeFromNib();
    self->suggestionTableView_->reloadData();
  });
}

// Resets the limits, then starts the first search through didBeginEditing(), so the fetches use 3
// rows per section whatever "Show more" had reached before.
void SearchQueryViewController::viewDidAppear(bool animated) {
  KSQueryBaseController::viewDidAppear(animated);
  queryVCHelper_.numberOfHistoryRequested = kRowsAtAppearance;
  queryVCHelper_.numberOfSavedSearchesRequested = kRowsAtAppearance;
  queryVCHelper_.numberOfContactsRequested = kRowsAtAppearance;
  // Must be set before the call below: didBeginEditing() returns at once while it is false. That
  // also keeps a bar that gains focus before this point from starting a search.
  searchOnLaunch = true;
  didBeginEditing(*searchbar());
}

void SearchQueryViewController::viewDidLayoutSubviews() {
  KSQueryBaseController::viewDidLayoutSubviews();
  fillSplitViewInSideBySideMode();
}

void SearchQueryViewController::viewWillTransition(
    ui::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
  KSQueryBaseController::viewWillTransition(size, coordinator);
  performUIUpdatesOnMain([weak = weak_from_this(), width = size.width] {
    const auto self = std::dynamic_pointer_cast<SearchQueryViewController>(weak.lock());
    if (!self) return;
    // Whatever the display mode: the query screen is alone in its split view.
    if (const auto split = self->splitViewController()) changeSplitScreenRatio(*split, 1.0);
    self->placeTitleView(width);
  });
}

// Keeps the title view's origin and height and replaces only its width, because the bar was
// measured once, at creation, and would otherwise keep the width from before the rotation or
// resize.
void SearchQueryViewController::placeTitleView(double width) {
  const auto title = navigationItem().titleView();
  if (!title) return;
  title->setLayoutMargins(kTitleViewMargins);
  const auto frame = title->frame();
  title->setFrame(ui::Rect(frame.minX(), frame.minY(), width, frame.height()));
}

// Used only as a signal that a pop is starting, so that the keyboard leaves with the screen.
// Returning null keeps the navigation controller's standard animation.
std::shared_ptr<ui::ViewControllerAnimatedTransitioning> SearchQueryViewController::animationControllerFor(
    ui::NavigationController&, ui::NavigationControllerOperation operation,
    const std::shared_ptr<ui::ViewController>&, const std::shared_ptr<ui::ViewController>&) {
  if (operation == ui::NavigationControllerOperation::pop) searchbar()->resignFirstResponder();
  return nullptr;
}

// Hops to the main queue before touching views. Success renews the bar and fetches again; failure
// only reloads the rows already fetched, and tells the user only when nothing is left to search
// and this screen is in sight.
void SearchQueryViewController::widgetDownloadCompleted(bool succeeded) {
  performUIUpdatesOnMain([weak = weak_from_this(), succeeded] {
    const auto self = std::dynamic_pointer_cast<SearchQueryViewController>(weak.lock());
    if (!self) return;
    if (succeeded) {
      // The service chip, the hint and the filter button follow the order the download brought, and
      // the saved searches of its services show.
      self->searchbar()->awakeFromNib();
      self->refetchSuggestions();
    } else if (self->suggestionTableView_) {
      self->suggestionTableView_->reloadData();
    }
    if (!succeeded && WidgetDataFailure::leavesNothingToSearch() && WidgetDataFailure::inSight(*self)) {
      // Kept so that viewWillDisappear() can take the message away again.
      self->downloadFailure_ = WidgetDataFailure::tell();
    }
  });
}

// Fetches again for the text now in the bar, which the user may have changed since the download
// began. The history and saved searches get the whole text, the contacts only the query and count
// that MentionText derives from it.
void SearchQueryViewController::refetchSuggestions() {
  const auto text = searchbar()->text();
  const auto contacts = MentionText::contactSearch(text);
  searchAll(text, contacts.query, contacts.count);
  if (suggestionTableView_) suggestionTableView_->reloadData();
}

void SearchQueryViewController::viewWillDisappear(bool animated) {
  KSQueryBaseController::viewWillDisappear(animated);
  // The failure was said about this screen's services; a screen that follows says its own.
  if (const auto told = std::exchange(downloadFailure_, nullptr)) told->takeAway();
}

void SearchQueryViewController::reloadOnMain() {
  performUIUpdatesOnMain([weak = weak_from_this()] {
    const auto self = std::dynamic_pointer_cast<SearchQueryViewController>(weak.lock());
    if (self && self->suggestionTableView_) self->suggestionTableView_->reloadData();
  });
}

// Takes the contact text separately, since typing a mention makes it differ from the full text. It
// only fetches: the table keeps its old rows until the caller reloads it, so each call must be
// followed by a reload.
void SearchQueryViewController::searchAll(const std::string& text, const std::string& contactText,
                                          std::int64_t contactCount) {
  queryVCHelper_.searchContacts(contactText, contactCount);
  queryVCHelper_.searchHistory(text);
  queryVCHelper_.searchSavedSearches(text);
}

// Works out the text as it will be after the edit, because the field still holds the old one at
// this point. The result drives the bar's right-hand view, the shared query text and the searches;
// returning true then lets the field make the edit itself. didTapAppendHistory() calls this too,
// as if the query had been typed.
bool SearchQueryViewController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                       const std::string& replacement) {
  auto text = field.text();
  // A range beyond the text is cut to it rather than trusted.
  const auto location = std::min(range.location, text.size());
  // With "cat", location 1, length 1 and replacement "u" the text becomes "cut". With "abc",
  // location 5 and length 2, the location is cut to 3 and the length to 0, so the replacement is
  // appended. Without the cut, std::string::replace would throw for a location past the end.
  text.replace(location, std::min(range.length, text.size() - location), replacement);
  const auto& bar = searchbar();
  // The voice button belongs to an empty bar. Checking the current mode means the right-hand view
  // is rebuilt only when the text turns empty or stops being empty, not on each keystroke.
  if (text.empty() && bar->currentRightViewMode != RightViewType::voiceSearch) bar->addVoiceSearchButton();
  if (!text.empty() && bar->currentRightViewMode == RightViewType::voiceSearch) bar->configureRightView();
  QueryVC::suggestionPageSearchText = text;
  const auto contacts = MentionText::contactSearch(text);
  performUIUpdatesOnMain([weak = weak_from_this(), text, contacts] {
    const auto self = std::dynamic_pointer_cast<SearchQueryViewController>(weak.lock());
    if (!self) return;
    self->searchAll(text, contacts.query, contacts.count);
    self->suggestionTableView_->reloadData();
  });
  // The services row needs both an empty text and no mention: with a contact mentioned, an empty
  // text is still a search in progress.
  QueryVC::isSuggestionServiceIconTapped = text.empty() && !QueryVC::isAtMensionSelected;
  return true;
}

// Serves as the field's callback and as a direct call from viewDidAppear() and
// didTapAppendContact(), which use it to store the bar's text and search for it. A caller has to
// set the bar's text first.
void SearchQueryViewController::didBeginEditing(ui::TextField& field) {
  if (!searchOnLaunch) return;
  QueryVC::suggestionPageSearchText = field.text();
  searchAll(field.text(), field.text(), SearchQueryVCUseCases::kCurrentLimit);
  reloadOnMain();
}

// The field has not been cleared yet when this runs, so the searches are given empty strings
// instead of its text. Returning true allows the clearing.
bool SearchQueryViewController::shouldClear(ui::TextField&) {
  searchAll("", "", SearchQueryVCUseCases::kCurrentLimit);
  reloadOnMain();
  return true;
}

// Also called directly when a contact or recent search row is tapped, so a tap and the return key
// open the results in the same way. False tells the field to skip its default handling of the key.
bool SearchQueryViewController::shouldReturn(ui::TextField&) {
  dispatchNewQuery();
  return false;
}

// Puts the portal choices back to their defaults before the results are presented, so that a
// selection made for an earlier query does not narrow this one.
void SearchQueryViewController::dispatchNewQuery() {
  SearchResultsViewModel::setServiceToPortalsValues(MultiPortalUtil::serviceToPortalsDefaultValues());
  SearchResultsViewModel::serviceMultiPortalSections.clear();
  KeloSearchKit::sharedInstance()->presentResultVC(false);
}

// Leaves the screen. If results of an earlier search remain below, their state is kept; otherwise
// the search is over, so the mention, sort order and filters are reset and the host is told.
void SearchQueryViewController::didPressBack() {
  searchbar()->resignFirstResponder();
  const auto host = KeloSearchKit::sharedInstance()->appViewController();
  const auto navigation = host ? host->navigationController() : navigationController();
  if (navigation) {
    // Popped first, so that the loop looks at the screens that remain. For a stack of host,
    // results, query, the loop finds the results and returns before the resets below.
    navigation->popViewController(true);
    for (const auto& screen : navigation->viewControllers()) {
      // Back on the results of an earlier search.
      if (std::dynamic_pointer_cast<SearchResultsViewController>(screen)) return;
    }
  }
  QueryVC::suggestionContactName.clear();
  QueryVC::isAtMensionSelected = false;
  QueryVC::suggestionKUID = -1;
  if (const auto delegate = KeloSearchKit::sharedInstance()->oriSearchDelegate()) {
    delegate->oriSearchKitBackButtonPressed();
  }
  ResultVCUseCases::sharedInstance().backPress(sharedAs<SearchQueryViewController>());
  SearchResultsViewModel::serviceToSortBySelectedValues = MultiPortalUtil::serviceToSortByDefaultValues();
  SearchResultsViewModel::FilterSections.clear();
}

// The one source for whether a section is visible: the header title, header height and footer
// height are derived from it. Contacts count as 0 while one is mentioned, even if the controller
// holds rows, because the choice has been made.
int SearchQueryViewController::numberOfRows(ui::TableView&, int section) {
  switch (section) {
    case services:
      return QueryVC::isSuggestionServiceIconTapped ? 1 : 0;
    case contacts:
      return QueryVC::isAtMensionSelected
                 ? 0
                 : static_cast<int>(SearchQueryVCUseCases::rowsOf(queryVCHelper_.fetchedResultsController()));
    case recentSearches:
      return static_cast<int>(SearchQueryVCUseCases::rowsOf(queryVCHelper_.histFetchedResultsController()));
    case savedSearches:
      return static_cast<int>(SearchQueryVCUseCases::rowsOf(queryVCHelper_.savedSearchFetchedResultsController()));
    default:
      return 0;
  }
}

// A row whose object can no longer be read still gets a cell of the right class, only without new
// content. The plain cell at the end covers an unknown section or a dequeued cell of another
// class, as the table must be given some cell.
std::shared_ptr<ui::TableViewCell> SearchQueryViewController::cellForRow(ui::TableView& tableView,
                                                                         const ui::IndexPath& indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  switch (indexPath.section) {
    case services:
      if (const auto cell = std::dynamic_pointer_cast<ServiceSuggestionCell>(
              tableView.dequeueReusableCell(ServiceSuggestionCell::kReuseIdentifier, indexPath))) {
        cell->showSelectedService();
        return cell;
      }
      break;
    case contacts:
      if (const auto cell = std::dynamic_pointer_cast<ContactSuggestionTableViewCell>(
              tableView.dequeueReusableCell(ContactSuggestionTableViewCell::kReuseIdentifier, indexPath))) {
        cell->delegate = sharedAs<SearchQueryViewController>();
        if (auto contact = contactAt(row)) cell->setContact(std::move(contact));
        return cell;
      }
      break;
    case recentSearches:
      if (const auto cell = std::dynamic_pointer_cast<HistorySuggestionTableViewCell>(
              tableView.dequeueReusableCell(HistorySuggestionTableViewCell::kReuseIdentifier, indexPath))) {
        if (auto history = historyAt(row)) cell->setHistory(std::move(history));
        cell->delegate = sharedAs<SearchQueryViewController>();
        return cell;
      }
      break;
    case savedSearches:
      if (const auto cell =
              std::dynamic_pointer_cast<SavedSearchSuggestionTableViewCell>(tableView.dequeueReusableCell(
                  SavedSearchSuggestionTableViewCell::kReuseIdentifier, indexPath))) {
        if (auto saved = savedSearchAt(row)) cell->setSavedSearch(std::move(saved));
        return cell;
      }
      break;
    default:
      break;
  }
  return std::make_shared<ui::TableViewCell>();
}

double SearchQueryViewController::heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  if (indexPath.section == services) return kServicesRowHeight;
  return TableViewDelegate::heightForRow(tableView, indexPath);
}

// An empty section still gets a header view, with an empty title, and heightForHeader() collapses
// it. The title is set on each call, since a reused header may carry another section's.
std::shared_ptr<ui::View> SearchQueryViewController::viewForHeader(ui::TableView& tableView, int section) {
  const auto header = std::dynamic_pointer_cast<SuggestionSectionHeaderCellIOS11>(
      tableView.dequeueReusableHeaderFooterView(SuggestionSectionHeaderCellIOS11::kReuseIdentifier));
  if (!header) return nullptr;
  const bool shown = numberOfRows(tableView, section) > 0;
  std::string title;
  switch (section) {
    case services:
      if (QueryVC::isSuggestionServiceIconTapped) title = I18NUtil::SuggestionVC::Applications();
      break;
    case contacts:
      if (shown) title = I18NUtil::SuggestionVC::Contacts();
      break;
    case recentSearches:
      if (shown) title = I18NUtil::SuggestionVC::RecentSearches();
      break;
    case savedSearches:
      if (shown) title = I18NUtil::SuggestionVC::SavedSearches();
      break;
    default:
      break;
  }
  header->titleLabel->setText(title);
  return header;
}

double SearchQueryViewController::heightForHeader(ui::TableView& tableView, int section) {
  return numberOfRows(tableView, section) > 0 ? kHeaderHeight : kCollapsedHeight;
}

// The height from heightForFooter() decides whether there is a "Show more" here, so the view and
// its height cannot disagree. Other sections get an empty cell as a filler.
std::shared_ptr<ui::View> SearchQueryViewController::viewForFooter(ui::TableView& tableView, int section) {
  std::optional<SuggestionSectionTypes> type;
  if (section == contacts) type = SuggestionSectionTypes::Contacts;
  if (section == recentSearches) type = SuggestionSectionTypes::RecentSearches;
  if (section == savedSearches) type = SuggestionSectionTypes::SavedSearches;
  // A collapsed section shows no "Show more": there is nothing more to ask for.
  if (!type || heightForFooter(tableView, section) < kFooterHeight) return std::make_shared<ui::TableViewCell>();
  const auto footer = std::dynamic_pointer_cast<SuggestionFooterTableViewCell>(
      tableView.dequeueReusableCell(SuggestionFooterTableViewCell::kReuseIdentifier));
  if (!footer) return nullptr;
  // The only thing viewMoreTapped() has to tell which section's limit to raise, so it is set again
  // on each reuse.
  footer->sectionType = type;
  footer->delegate = sharedAs<SearchQueryViewController>();
  return footer;
}

// The section passed on is 0 because each controller has a single section of its own; the table's
// section number only selects the controller. The same holds for historyAt() and savedSearchAt().
// Null without a controller or for an object of another class.
std::shared_ptr<UserContacts> SearchQueryViewController::contactAt(std::size_t row) {
  const auto& controller = queryVCHelper_.fetchedResultsController();
  return controller ? std::dynamic_pointer_cast<UserContacts>(controller->object(0, row)) : nullptr;
}

// Recent searches are grouped rows, so they are read as dictionaries and turned into a
// HistorySuggestion, not cast to a stored object.
std::optional<HistorySuggestion> SearchQueryViewController::historyAt(std::size_t row) {
  const auto& controller = queryVCHelper_.histFetchedResultsController();
  const auto dictionary = controller ? controller->dictionary(0, row) : std::nullopt;
  if (!dictionary) return std::nullopt;
  return HistorySuggestion::fromRow(*dictionary);
}

std::shared_ptr<SavedSearches> SearchQueryViewController::savedSearchAt(std::size_t row) {
  const auto& controller = queryVCHelper_.savedSearchFetchedResultsController();
  return controller ? std::dynamic_pointer_cast<SavedSearches>(controller->object(0, row)) : nullptr;
}

std::int64_t SearchQueryViewController::limitOf(int section) const {
  switch (section) {
    case contacts:
      return queryVCHelper_.numberOfContactsRequested;
    case recentSearches:
      return queryVCHelper_.numberOfHistoryRequested;
    case savedSearches:
      return queryVCHelper_.numberOfSavedSearchesRequested;
    default:
      return 0;
  }
}

double SearchQueryViewController::heightForFooter(ui::TableView& tableView, int section) {
  if (section == services) return kCollapsedHeight;
  // Shown exactly when the section is full: there may be more.
  return numberOfRows(tableView, section) >= limitOf(section) ? kFooterHeight : kCollapsedHeight;
}

// Gives -1 when there is no table or the cell is not in it, for instance one dequeued by
// didSelectRow() for a row off screen. The host's listener receives that value unchanged.
std::int64_t SearchQueryViewController::positionOf(const ui::TableViewCell& cell) const {
  const auto indexPath = suggestionTableView_ ? suggestionTableView_->indexPath(cell) : std::nullopt;
  return indexPath ? indexPath->row : -1;
}

// Turns the contact into the active mention and leaves the rest of the query in the bar. Does
// nothing for a cell without a contact.
void SearchQueryViewController::didTapAppendContact(ContactSuggestionTableViewCell& cell) {
  const auto& contact = cell.contact();
  if (!contact) return;
  // Where the cell shows before the reload below hands it out again.
  const auto position = positionOf(cell);
  // The mention is recorded before didBeginEditing() below searches, because the recent searches
  // are then limited to those without a mention or with this contact.
  QueryVC::isAtMensionSelected = true;
  QueryVC::isNamelabledisplay = false;
  QueryVC::suggestionKUID = contact->contact_kuid();
  QueryVC::suggestionContactName = contact->first_name() + " " + contact->last_name();
  const auto& bar = searchbar();
  bar->awakeFromNib();
  if (!bar->isFirstResponder()) bar->becomeFirstResponder();
  // Drops the part of the text that was typed to find the contact, now that the mention stands for
  // it. didBeginEditing() then stores the shortened text as the query.
  bar->setText(MentionText::textBeforeMention(QueryVC::suggestionPageSearchText));
  QueryVC::isSuggestionServiceIconTapped = false;
  didBeginEditing(*bar);
  suggestionTableView_->reloadData();
  tellHostListener(&SearchKitEventListeners::getSuggestionActionListener,
                   [position](SuggestionActionListener& listener) { listener.onUserAppend(position); });
}

// Puts a recent search into the bar for further editing without running it. It is reached from the
// cell's append control and from didSelectRow(), which clears the mention beforehand and
// dispatches the query afterwards.
void SearchQueryViewController::didTapAppendHistory(HistorySuggestionTableViewCell& cell) {
  const auto& history = cell.history();
  if (!history) return;
  // A copy with a trailing space, so the user can type the next word at once: "budget" becomes
  // "budget ".
  const auto query = history->search_query + " ";
  const auto& bar = searchbar();
  bar->setText(query);
  QueryVC::suggestionPageSearchText = bar->text();
  // -1 marks a search made without a mention. Otherwise its contact replaces the current one, in
  // QueryVC and also in the ResultVC fields that viewWillAppear() copies back.
  if (history->mention_kuid != -1) {
    SearchResultsViewModel::ResultVC::isContactSearch = true;
    SearchResultsViewModel::ResultVC::contactName = cell.userName->text().value_or("");
    QueryVC::isAtMensionSelected = true;
    QueryVC::isNamelabledisplay = false;
    QueryVC::suggestionKUID = history->mention_kuid;
    QueryVC::suggestionContactName = history->mention_contact_name;
  } else if (!QueryVC::isAtMensionSelected) {
    // Reached only with no mention on either side. If the stored search has none but the user has
    // already mentioned a contact, neither branch runs and that contact stays, so the old text is
    // combined with the current mention.
    QueryVC::isNamelabledisplay = false;
    QueryVC::suggestionContactName.clear();
    QueryVC::suggestionKUID = -1;
  }
  bar->awakeFromNib();
  if (const auto delegate = bar->delegate()) {
    // Replaces the whole text with the query, so the same path as typing updates the right-hand
    // view, the stored text and the suggestions. Setting the bar's text in code does not by itself
    // ask the delegate.
    delegate->shouldChangeCharacters(*bar, {0, bar->text().size()}, query);
    if (!bar->isFirstResponder()) bar->becomeFirstResponder();
  }
  const auto position = positionOf(cell);
  tellHostListener(&SearchKitEventListeners::getSuggestionActionListener,
                   [position](SuggestionActionListener& listener) { listener.onHistoryAppend(position); });
}

// Tapping a contact or recent search appends it through the cell's delegate, which is this screen,
// and then dispatches the query. The host therefore hears two events for one tap: the append
// first, then the click.
void SearchQueryViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  const auto position = static_cast<std::int64_t>(indexPath.row);
  switch (indexPath.section) {
    case contacts:
      if (const auto cell =
              std::dynamic_pointer_cast<ContactSuggestionTableViewCell>(tableView.cellForRow(indexPath))) {
        if (const auto delegate = cell->delegate.lock()) delegate->didTapAppendContact(*cell);
      }
      shouldReturn(*searchbar());
      tellHostListener(
          &SearchKitEventListeners::getSuggestionActionListener,
          [position](SuggestionActionListener& listener) { listener.onUserSearchClick(position); });
      break;
    case recentSearches: {
      // A tapped recent search is run as it was stored, so an active mention is dropped first.
      // Without this, didTapAppendHistory() would keep it for a search that has no mention of its
      // own.
      QueryVC::suggestionContactName.clear();
      QueryVC::isAtMensionSelected = false;
      QueryVC::isNamelabledisplay = false;
      QueryVC::suggestionKUID = -1;
      auto cell = std::dynamic_pointer_cast<HistorySuggestionTableViewCell>(tableView.cellForRow(indexPath));
      // Only looked up when the table has no cell for the row. A cell is then dequeued and filled
      // by hand, because didTapAppendHistory() reads the search from a cell.
      if (auto history = cell ? std::nullopt : historyAt(row)) {
        cell = std::dynamic_pointer_cast<HistorySuggestionTableViewCell>(
            tableView.dequeueReusableCell(HistorySuggestionTableViewCell::kReuseIdentifier, indexPath));
        if (cell) {
          cell->setHistory(std::move(history));
          cell->delegate = sharedAs<SearchQueryViewController>();
        }
      }
      if (cell) {
        if (const auto delegate = cell->delegate.lock()) delegate->didTapAppendHistory(*cell);
      }
      shouldReturn(*searchbar());
      tellHostListener(&SearchKitEventListeners::getSuggestionActionListener,
                       [position](SuggestionActionListener& listener) { listener.onHistoryClick(position); });
      break;
    }
    case savedSearches: {
      auto cell =
          std::dynamic_pointer_cast<SavedSearchSuggestionTableViewCell>(tableView.cellForRow(indexPath));
      // The same fallback as for recent searches. The bar and the mention are left alone here: the
      // saved search itself is converted and presented, without passing through
      // dispatchNewQuery().
      if (auto saved = cell ? nullptr : savedSearchAt(row)) {
        cell = std::dynamic_pointer_cast<SavedSearchSuggestionTableViewCell>(
            tableView.dequeueReusableCell(SavedSearchSuggestionTableViewCell::kReuseIdentifier, indexPath));
        if (cell) cell->setSavedSearch(std::move(saved));
      }
      if (cell && cell->savedSearch()) FilterVCHelper::ConvertDataAndPresentResultVC(*cell->savedSearch());
      tellHostListener(
          &SearchKitEventListeners::getSuggestionActionListener,
          [position](SuggestionActionListener& listener) { listener.onSavedSearchClick(position); });
      break;
    }
    default:
      break;
  }
  tableView.deselectRow(indexPath, true);
}

// Handles the footer's tap, despite the parameter's name. It raises one section's limit and
// fetches only that section for the current text; the others keep their rows.
void SearchQueryViewController::viewMoreTapped(SuggestionFooterTableViewCell& header) {
  const auto& text = QueryVC::suggestionPageSearchText;
  if (header.sectionType == SuggestionSectionTypes::Contacts) {
    // Raised before the search, since kCurrentLimit makes searchContacts() read this field: 3 rows
    // become 8, then 13. Fetching first would return the same rows again.
    queryVCHelper_.numberOfContactsRequested += kShowMoreRows;
    queryVCHelper_.searchContacts(text, SearchQueryVCUseCases::kCurrentLimit);
    tellHostListener(&SearchKitEventListeners::getSuggestionActionListener,
                     [](SuggestionActionListener& listener) { listener.onUserShowMore(); });
  } else if (header.sectionType == SuggestionSectionTypes::RecentSearches) {
    queryVCHelper_.numberOfHistoryRequested += kShowMoreRows;
    queryVCHelper_.searchHistory(text);
    tellHostListener(&SearchKitEventListeners::getSuggestionActionListener,
                     [](SuggestionActionListener& listener) { listener.onHistoryShowMore(); });
  } else if (header.sectionType == SuggestionSectionTypes::SavedSearches) {
    queryVCHelper_.numberOfSavedSearchesRequested += kShowMoreRows;
    queryVCHelper_.searchSavedSearches(text);
    tellHostListener(&SearchKitEventListeners::getSuggestionActionListener,
                     [](SuggestionActionListener& listener) { listener.onSavedSearchShowMore(); });
  }
  reloadOnMain();
}

}  // namespace searchkit
