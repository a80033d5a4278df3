/*
 * Carries out the actions of the results screen: the options sheet, a new search, the settings,
 * saving the search and going back. Saving runs from a name dialog through checks of the name, the
 * user and the store to a stored row that holds the search state as JSON; each failed check offers
 * the dialog again. New screens are pushed on the host app's navigation controller, not on the
 * results screen. The search state is shared and static: saving reads it, and going back resets it
 * before the host screen is shown again.
 */
#include "search_ui/SearchResults/ResultVCUseCases.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/foundation/Clock.h"
#include "platform/foundation/JSONText.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/objectstore/Predicate.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/TextField.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/FilterConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/FilterResultViewModel.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitErrorListener.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TabBarViewController.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Settings/SavedSearchViewController.h"
#include "search_ui/Settings/SearchSettingsViewController.h"
#include "search_ui/Spotlight/SpotLightUtil.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/AlertActionExtensions.h"
#include "search_ui/Utils/AlertControllerExtensions.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "search_ui/Utils/SnackbarUtils.h"
#include "search_ui/Utils/SplitViewControllerExtensions.h"
#include "search_ui/Utils/StringExtensions.h"
#include "search_ui/Views/KSAlertViewController.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using platform::PropertyValue;
using Services = searchclient::KSClientServiceNameConstants;
using DateKeys = FilterConstants::Keys::DateFilterKeys;


// Only the two buttons of the save dialog, whose default texts are in capitals, ask for
// `sentenceCase`; the helper changes the text in place.
std::string localised(const char* key, const char* defaultText, bool sentenceCase = false) {
  auto text = I18NUtil::localised(key, defaultText);
  if (sentenceCase) removeUpperCaseExcepFirstChar(text);
  return text;
}

// Null when the host has set no listeners, so callers test it before each use.
std::shared_ptr<SearchKitErrorListener> errorListener() {
  const auto listeners = KeloSearchKit::sharedInstance()->searchKitEventListeners();
  return listeners ? listeners->getErrorListener() : nullptr;
}

std::shared_ptr<ui::NavigationController> hostNavigation() {
  const auto host = KeloSearchKit::sharedInstance()->appViewController();
  return host ? host->navigationController() : nullptr;
}

// Does nothing when the host has no navigation controller or the storyboard gave no screen, so
// callers may pass a null screen.
void pushOnHost(const std::shared_ptr<ui::ViewController>& screen) {
  if (const auto navigation = hostNavigation(); navigation && screen) navigation->pushViewController(screen, true);
}

// Text and flags are taken out directly; other values go through their own JSON form, and one that
// has none is written as null, so that its filter entry still appears.
nlohmann::json jsonOf(const PropertyValue& value) {
  if (const auto* text = value.stringValue()) return *text;
  if (const auto flag = value.boolValue()) return *flag;
  return value.toJson().value_or(nullptr);
}

// The range of the last date module that narrows the search; none when every one covers all days.
std::optional<DateFilterType> narrowingDateKind(const FilterResultViewModel& state) {
  std::optional<DateFilterType> kind;
  for (const auto& module : state.filtersResultArray) {
    const auto date = std::dynamic_pointer_cast<DateDropDownFilterModule>(module);
    // A later module overwrites an earlier one, so the last that narrows wins.
    if (date && date->selection_DateType != DateFilterType::allDays) kind = date->selection_DateType;
  }
  return kind;
}

}  // namespace

// Made on first use and kept until the program ends, which is why the handlers below can capture
// `this` without guarding it.
ResultVCUseCases& ResultVCUseCases::sharedInstance() {
  static ResultVCUseCases instance;
  return instance;
}

// Builds the sheet from a small table of rows, one action for each, and shows it over `fromVC`.
// Without a screen to show it on, nothing happens.
void ResultVCUseCases::moreActions(const std::shared_ptr<ui::ViewController>& fromVC,
                                   const std::shared_ptr<TableViewController>& currentTableView,
                                   const std::shared_ptr<ui::BarButtonItem>& senderView) {
  if (!fromVC) return;
  auto sheet = std::make_shared<KSAlertViewController>(localised("searchsdk_bottom_actions_heading", "More options"),
                                                       std::nullopt, ui::AlertControllerStyle::actionSheet);
  alertController = sheet;
  sheet->view()->setTintColor(ThemeService::sharedInstance().theme()->searchKitThemeColor());
  // The sheet's handlers hold the screens weakly: the sheet is kept in a member after it closes
  // and would otherwise keep the results screen and its table alive.
  const std::weak_ptr<ui::ViewController> presenter = fromVC;
  const std::weak_ptr<TableViewController> table = currentTableView;
  const struct {
    const char* key;
    const char* defaultText;
    const char* image;
    std::function<void()> run;
  } rows[] = {
      {"searchsdk_results_page_options_save_search", "Save Search", "more-options-save",
       [this, presenter, table] {
         if (const auto from = presenter.lock()) showSaveDialog(from, table.lock());
       }},
      {"searchsdk_results_page_options_new_search", "New Search", "more-options-search", [this] { newSearch(); }},
      {"searchsdk_results_page_options_search_settings", "Search Settings", "searchsdk-search-settings",
       [this] { openSettings(); }},
  };
  for (const auto& row : rows) {
    // The handler takes its own copy of `run`, because `rows` is gone by the time the user taps.
    auto action = ui::AlertAction::make(localised(row.key, row.defaultText), ui::AlertActionStyle::standard,
                                        [run = row.run](ui::AlertAction&) { run(); });
    configure(*action, std::string(row.image), nullptr, ui::Color::gray(), ui::TextAlignment::left,
              ColorConstants::Components::AlertView::textColor());
    sheet->addAction(action);
  }
  sheet->addCancelButton();
  // The button the sheet points at when it is shown as a popover.
  sheet->setPopoverBarButtonItem(senderView);
  fromVC->present(sheet, true, [weak = std::weak_ptr<ui::AlertController>(sheet)] {
    if (const auto shown = weak.lock()) addTapOnOutSideToDismiss(shown);
  });
}

// Both checks come before the flag is set, so `isNewSearch` does not stay true when no query
// screen can be shown.
void ResultVCUseCases::newSearch() {
  auto query = SearchQueryViewController::vcInstanceFromStoryboard();
  if (!query || !hostNavigation()) return;
  SearchResultsViewModel::ResultVC::isNewSearch = true;
  query->isBecomeFirstResponse = true;
  pushOnHost(query);
}

void ResultVCUseCases::openSettings() { pushOnHost(SearchSettingsViewController::vcInstanceFromStoryboard()); }

// Shows the name dialog, with `typedName` already in its field when an earlier attempt failed. A
// null table is allowed: the search is then saved for the All service.
void ResultVCUseCases::showSaveDialog(const std::shared_ptr<ui::ViewController>& fromVC,
                                      const std::shared_ptr<TableViewController>& currentTableView,
                                      const std::string& typedName) {
  auto dialog = ui::AlertController::make(localised("searchsdk_saved_search_dialog_title", "Save Search"),
                                          std::nullopt, ui::AlertControllerStyle::alert);
  dialog->addTextField([&typedName](ui::TextField& field) {
    field.setText(typedName);
    field.setPlaceholder(localised("searchsdk_saved_search_name_field_hint", " Enter a name to save this search"));
  });
  dialog->view()->setTintColor(ColorConstants::Components::AlertView::tintColor());
  dialog->addAction(ui::AlertAction::make(localised("searchsdk_saved_search_cancel_button", "CANCEL", true),
                                          ui::AlertActionStyle::standard));
  // The dialog owns the action and the action owns its handler, so a strong pointer to the dialog
  // in there would be a cycle that is never freed.
  const std::weak_ptr<ui::AlertController> weakDialog = dialog;
  const std::weak_ptr<ui::ViewController> presenter = fromVC;
  const std::weak_ptr<TableViewController> table = currentTableView;
  dialog->addAction(ui::AlertAction::make(localised("searchsdk_saved_search_save_button", "SAVE", true),
                                          ui::AlertActionStyle::standard,
                                          [this, weakDialog, presenter, table](ui::AlertAction&) {
                                            const auto shown = weakDialog.lock();
                                            const auto from = presenter.lock();
                                            // Saving needs the dialog for the name and the screen
                                            // for a retry; the table may be gone by now and is
                                            // passed on as null.
                                            if (shown && from) save(shown, from, table.lock());
                                          }));
  fromVC->present(dialog, true);
}

// Checks first and writes last: the name, then the user and the store, then duplicates. The row is
// made only after these pass, so an early return leaves the store untouched.
void ResultVCUseCases::save(const std::shared_ptr<ui::AlertController>& dialog,
                            const std::shared_ptr<ui::ViewController>& fromVC,
                            const std::shared_ptr<TableViewController>& currentTableView) {
  if (dialog->textFields().empty()) return;
  const std::string name = dialog->textFields().front()->text();
  // Every snackbar's action brings the dialog back with the name as typed (a dismissed alert
  // drops its handlers, so it comes back as a new one).
  const auto again = [this, name, presenter = std::weak_ptr<ui::ViewController>(fromVC),
                      table = std::weak_ptr<TableViewController>(currentTableView)] {
    if (const auto from = presenter.lock()) showSaveDialog(from, table.lock(), name);
  };
  // Used only before this method returns, so it may refer to `again` by reference. `again` itself
  // runs later, from a snackbar, and so holds its own copy of the name and weak pointers.
  const auto failed = [&again] {
    SnackbarUtils::showMessageWithAction(
        localised("searchsdk_saved_search_failure", "Failed to save, please try again later"),
        localised("searchsdk_error_search_retry", "Retry"), again);
  };
  // Only a name without any characters is refused; one made of spaces passes this check.
  if (name.empty()) {
    SnackbarUtils::showMessageWithAction(
        localised("searchsdk_saved_search_error_empty_name", "Please enter a name to save this search"),
        localised("searchsdk_error_search_retry", "Retry"), again);
    return;
  }
  auto kit = KeloSearchKit::sharedInstance();
  const auto kuid = KeloSearchKit::kuidNumber(kit->getCurrentUserKUID());
  const auto stack = kit->coreDataStack();
  // Without a user or a store there is nowhere to keep the search.
  if (!kuid || !stack) {
    failed();
    return;
  }
  auto& context = *stack->context();
  // Names are compared within one account and without regard to case: with "Work" stored, "work"
  // is refused, while another account may still use it.
  if (!fetchRecordsForEntity(SavedSearches::kEntityName, *kuid, name, context).empty()) {
    SnackbarUtils::showMessageWithAction(
        localised("searchsdk_saved_search_error_name_already_exists",
                  "This name already exists, please try a different name"),
        localised("searchsdk_results_page_options_rename", "Rename and Save"), again);
    return;
  }
  const std::string service =
      currentTableView && currentTableView->itemInfo.serviceName ? *currentTableView->itemInfo.serviceName : Services::All;
  const std::string state = getQueryStateJSON(service);
  std::optional<std::string> portalID;
  // The portal is stored only for a service with more than one. Section -1 in the selection means
  // all portals, and then no portal id is kept, even if a portal value is still there from before.
  if (MultiPortalUtil::isMultiPortal(service)) {
    const auto& selected = SearchResultsViewModel::serviceToSelectedPortalIndex;
    const auto selection = selected.find(service);
    const bool allPortals = selection != selected.end() && selection->second.section == -1;
    const auto& values = SearchResultsViewModel::serviceToSelectedPortalValue;
    if (const auto portal = values.find(service); !allPortals && portal != values.end() && portal->second) {
      portalID = portal->second->pID();
    }
  }
  // Milliseconds since the clock's start, rounded to the nearest: 12.3456 seconds become 12346.
  const auto lmtime = static_cast<std::int64_t>(std::llround(platform::Clock::current()->nowSeconds() * 1000));
  const auto row = SavedSearches::make(name, service, state, lmtime, *kuid, context, portalID);
  // The context is saved only when a row was made. Without a row `error` stays empty, so the test
  // below has to look at both.
  const auto error = row ? context.save() : std::optional<platform::Error>{};
  if (!row || error) {
    // The user is told it failed: the row must neither block a retry nor be saved later.
    if (row) context.deleteObject(row);
    // The host app hears of the failure through its listener, the user through the snackbar.
    if (const auto listener = errorListener()) listener->failedToSaveSearch();
    failed();
    return;
  }
  // Indexed only once the row is stored, so the system search gets no entry for a search that
  // failed to save.
  if (kit->getSpotLightSearchStatus()) SpotLightUtil::sharedInstance().indexSaveSearch(*row);
  SnackbarUtils::showMessageWithAction(localised("searchsdk_saved_search_success", "Search saved successfully"),
                                       localised("searchsdk_results_page_options_showlist", "Show List"), [] {
                                         // Tested before the screen is made, so none is loaded
                                         // from the storyboard without a place to push it.
                                         if (!hostNavigation()) return;
                                         pushOnHost(SavedSearchViewController::vcInstanceFromStoryboard());
                                       });
}

// Finds the account's rows with this name. A failed fetch is logged and reported to the listener,
// then gives an empty list, which a caller cannot tell from no match.
std::vector<std::shared_ptr<platform::objectstore::ManagedObject>> ResultVCUseCases::fetchRecordsForEntity(
    const std::string& entityName, std::int64_t accountKUID, const std::string& savedSearchName,
    platform::objectstore::ManagedObjectContext& inManagedObjectContext) {
  using platform::objectstore::Predicate;
  platform::objectstore::FetchRequest request{entityName};
  // Both conditions must hold; the account is compared exactly, the name without regard to case.
  request.predicate = Predicate::allOf({Predicate::equal("account_kuid", accountKUID),
                                        Predicate::equalIgnoringCase("saved_search_name", savedSearchName)});
  auto found = inManagedObjectContext.fetch(request);
  if (!found) {
    SearchKitLogger::errorLog("Unable to fetch managed objects for entity " + entityName + ".");
    if (const auto listener = errorListener()) listener->dbRecordFetchFailed();
    return {};
  }
  return std::move(*found);
}

// Writes the query, the mentioned contact and the filters of one service as a JSON object. A
// search for "report" without contact or filters gives "query" as "report" and "mentioned_kuid" as
// -1, with no other keys.
std::string ResultVCUseCases::getQueryStateJSON(const std::string& currentServiceName) {
  nlohmann::json state = nlohmann::json::object();
  state["query"] = SearchResultsViewModel::ResultVC::trimmedSearchQuery;
  const std::int64_t mentioned = SearchResultsViewModel::ResultVC::KUID;
  state["mentioned_kuid"] = mentioned;
  // -1 stands for no contact, and then the name is left out, whatever the shared state still
  // holds.
  if (mentioned != -1) state["mentioned_name"] = SearchResultsViewModel::ResultVC::contactName;
  nlohmann::json filters = nlohmann::json::array();
  const auto& sections = SearchResultsViewModel::FilterSections;
  // The All service is treated as having no section, so its saved state has no filters, even if
  // the map has an entry under that name.
  const auto found = currentServiceName == Services::All ? sections.end() : sections.find(currentServiceName);
  if (found != sections.end() && found->second && found->second->filterSearchQuery) {
    const auto dateKind = narrowingDateKind(*found->second);
    // Both stay null when the query holds no dates, so a chosen range without them is written with
    // null dates.
    nlohmann::json fromDate = nullptr;
    nlohmann::json toDate = nullptr;
    for (const auto& [key, value] : *found->second->filterSearchQuery) {
      // The dates belong to the date entry, or to nothing when no range is chosen.
      if (key == DateKeys::FROM_DATE || key == DateKeys::TO_DATE) {
        (key == DateKeys::FROM_DATE ? fromDate : toDate) = jsonOf(value);
        continue;
      }
      nlohmann::json entry{{"type", key}, {"value", jsonOf(value)}};
      // Filter keys that stand before every other entry.
      const auto& primaries = FilterConstants::Keys::primaryKeysOverAllServices;
      const bool primary = std::find(primaries.begin(), primaries.end(), key) != primaries.end();
      // Each primary key goes to the very front, so several of them end up in reverse: the keys a,
      // P, b, Q with P and Q primary give Q, P, a, b. The others keep their order.
      filters.insert(primary ? filters.begin() : filters.end(), std::move(entry));
    }
    // Added after the loop, since both dates must be collected first; the date entry is therefore
    // the last one. Without a range that narrows, the collected dates are dropped.
    if (dateKind) {
      filters.push_back({{"type", FilterConstants::SaveSearch::DateModule::Key},
                         {"value", FilterConstants::SaveSearch::DateModule::storedKind(*dateKind)},
                         {"fromdate", std::move(fromDate)},
                         {"todate", std::move(toDate)}});
    }
  }
  // The key is left out altogether when there are no filters, so a reader must not count on
  // finding it.
  if (!filters.empty()) state["filters"] = std::move(filters);
  // The query and the filters' texts are what the person typed: written with bytes that are not
  // UTF-8 as U+FFFD, as the search that showed the results sent them.
  return platform::JSONText::of(state);
}

// Ends the results session: widens the split, resets the shared state, redraws the tables, selects
// the first tab and returns to the host screen. The resets and the return also happen when
// `fromVC` is not the results screen; only the steps that touch its views are skipped.
void ResultVCUseCases::backPress(const std::shared_ptr<ui::ViewController>& fromVC) {
  const auto results = std::dynamic_pointer_cast<TabBarViewController>(fromVC);
  if (results && isSideBySide(KeloSearchKit::sharedInstance()->getKSiPadDisplayMode())) {
    // With the two panes side by side, the ratio 1.0 gives one of them the whole width before the
    // screen goes.
    if (const auto split = results->splitViewController()) changeSplitScreenRatio(*split, 1.0);
  }
  // Sort choices and filters are reset here because the multi-portal reset further down leaves
  // both as they are.
  SearchResultsViewModel::serviceToSortBySelectedValues = MultiPortalUtil::serviceToSortByDefaultValues();
  SearchResultsViewModel::FilterSections.clear();
  SearchResultsViewModel::serviceMultiPortalSections.clear();
  MultiPortalUtil::resetMultiPortalState();
  // The tables are reloaded only after the state is cleared, so that they are laid out from the
  // new state and not from sections that no longer exist.
  if (results) {
    for (const auto& page : results->viewControllers) {
      if (const auto table = std::dynamic_pointer_cast<TableViewController>(page)) table->tableView()->reloadData();
    }
  }
  // The index, the name and the screen's own index describe the same tab and must change together;
  // the search bar, for one, reads both indices.
  SearchResultsViewModel::selectedServiceIndex = 0;
  SearchResultsViewModel::selectedServiceName = Services::All;
  if (results) results->currentIndex = 0;
  const auto host = KeloSearchKit::sharedInstance()->appViewController();
  // Pops to the host's own screen, and so also removes any screens that were pushed between it and
  // the results.
  if (const auto navigation = host ? host->navigationController() : nullptr) navigation->popToViewController(host, true);
}

}  // namespace searchkit
