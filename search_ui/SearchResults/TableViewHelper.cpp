/*
 * Puts a message view behind a results or callout table, or takes it away. The SearchResultError
 * overloads differ in which table they pick and which host they name, and they meet in one helper
 * that does the work on the main queue. After a search, updateTableViewBGStatusAfterSearch reads
 * the sections stored in SearchResultsViewModel and chooses between the two outcomes, so the
 * sections must be stored before it is called.
 */
#include "search_ui/SearchResults/TableViewHelper.h"

#include "platform/ui/Layer.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Callouts/BlastrCalloutViewController.h"
#include "search_ui/Callouts/BlastrDetailViewController.h"
#include "search_ui/Callouts/BlastrListViewCallout.h"
#include "search_ui/Callouts/SalixCalloutViewController.h"
#include "search_ui/Callouts/WebViewCalloutViewController.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsErrorMessage.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Utils/DispatchHelpers.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Hosts = SearchResultsErrorMessage::Hosts;

// On the next main-queue turn: the message, the table's size, as the table's background.
void install(const std::shared_ptr<ui::TableView>& tableView, SearchResultErrorType errorType, Hosts hosts,
             bool dropSeparators = false) {
  // The table is held weakly, so a waiting update does not keep a closed table alive. The hosts
  // are moved in because the caller's argument is gone by the time this runs.
  performUIUpdatesOnMain([table = std::weak_ptr<ui::TableView>(tableView), errorType, hosts = std::move(hosts),
                          dropSeparators] {
    const auto shown = table.lock();
    if (!shown) return;
    // The frame is read here and not when the error was reported, so a layout change in between is
    // taken into account.
    const auto message = SearchResultsErrorMessage::make(shown->frame(), errorType, hosts);
    // The message starts with the table's frame, then keeps that origin and shrinks or grows to
    // the size it asks for within the table's bounds.
    message->setFrame({message->frame().origin, message->sizeThatFits(shown->frame().size)});
    shown->setBackgroundView(message);
    if (dropSeparators) shown->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  });
}

// Takes the same main-queue route as install, so a message queued earlier is removed instead of
// turning up after the removal.
void removeBackgroundLater(const std::shared_ptr<ui::TableView>& tableView) {
  performUIUpdatesOnMain([table = std::weak_ptr<ui::TableView>(tableView)] {
    if (const auto shown = table.lock()) shown->setBackgroundView(nullptr);
  });
}

// Looks for portal entries, not for results: a service whose map has one entry counts as holding
// something even if that entry's result list is empty. A service without a map counts as empty.
bool holdsPortalEntries(const std::string& service) {
  const auto& sections = SearchResultsViewModel::serviceMultiPortalSections;
  const auto found = sections.find(service);
  return found != sections.end() && !found->second.empty();
}

// "No results found" behind the table, without separators; the feedback link on the Rereverov tab.
void showNoResults(const std::shared_ptr<TableViewController>& table, bool feedbackLink) {
  if (feedbackLink) {
    TableViewHelper::SearchResultErrorForIntraNet(table, SearchResultErrorType::noResults);
  } else {
    TableViewHelper::SearchResultError(table, SearchResultErrorType::noResults);
  }
  // Takes effect at once, while the message itself follows on a later turn.
  table->tableView()->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
}

}  // namespace

void TableViewHelper::SearchResultError(const std::shared_ptr<TableViewController>& viewController,
                                        SearchResultErrorType errorType) {
  if (viewController) install(viewController->tableView(), errorType, {.resultTableViewController = viewController});
}

void TableViewHelper::SearchResultError(const std::shared_ptr<WebViewCalloutViewController>& viewController,
                                        SearchResultErrorType errorType) {
  if (viewController) install(viewController->tableView, errorType, {.detailedCalloutViewController = viewController});
}

void TableViewHelper::SearchResultError(const std::shared_ptr<SalixCalloutViewController>& viewController,
                                        SearchResultErrorType errorType) {
  if (viewController) {
    // The last argument drops the separators together with the installation of the message. The
    // other overloads leave the separator style as it is.
    install(viewController->tableView(), errorType, {.salixCalloutViewController = viewController}, true);
  }
}

void TableViewHelper::SearchResultError(const std::shared_ptr<BlastrDetailViewController>& viewController,
                                        SearchResultErrorType errorType) {
  if (viewController) install(viewController->tableView, errorType, {.blastrDetailVC = viewController});
}

void TableViewHelper::SearchResultError(const std::shared_ptr<BlastrCalloutViewController>& viewController,
                                        SearchResultErrorType errorType) {
  if (viewController) {
    install(viewController->empDetailsTableView, errorType, {.blastrSubscriberCalloutVC = viewController});
  }
}

void TableViewHelper::SearchResultError(const std::shared_ptr<BlastrListViewCallout>& viewController,
                                        SearchResultErrorType errorType) {
  if (viewController) install(viewController->tableView(), errorType, {.blastrCalloutVc = viewController});
}

void TableViewHelper::SearchResultErrorForIntraNet(const std::shared_ptr<TableViewController>& intraNetVC,
                                                   SearchResultErrorType errorType) {
  if (intraNetVC) install(intraNetVC->tableView(), errorType, {.intranetVC = intraNetVC});
}

// Replaces the background instead of setting it to null, so the table keeps a white view behind
// it.
void TableViewHelper::clearBackGroundView(const std::shared_ptr<ui::TableView>& tableView) {
  performUIUpdatesOnMain([table = std::weak_ptr<ui::TableView>(tableView)] {
    const auto shown = table.lock();
    if (!shown) return;
    auto plain = std::make_shared<ui::View>(shown->frame());
    plain->setBackgroundColor(ui::Color::white());
    // One step below the table's own layer: a table at 0 gets its background at -1, so the plain
    // view cannot cover the rows.
    plain->layer().zPosition = shown->layer().zPosition - 1;
    shown->setBackgroundView(plain);
  });
}

// Decides by the kind of tab: the combined tab looks at the sections of all services, a tab
// narrowed to one portal looks at that portal's results, and any other tab looks at its own
// service's entries. A table without a service name is left untouched.
void TableViewHelper::updateTableViewBGStatusAfterSearch(const std::shared_ptr<TableViewController>& currentTableVC) {
  if (!currentTableVC || !currentTableVC->itemInfo.serviceName) return;
  const auto& service = *currentTableVC->itemInfo.serviceName;
  const auto tableView = currentTableVC->tableView();
  if (service == searchclient::KSClientServiceNameConstants::All) {
    bool anyHeld = false;
    // One service with an entry is enough. With one service mapped to no portals and another to
    // one portal, anyHeld ends true and the message is removed.
    for (const auto& [key, portals] : SearchResultsViewModel::serviceMultiPortalSections) anyHeld |= !portals.empty();
    if (!anyHeld) {
      showNoResults(currentTableVC, false);
    } else {
      removeBackgroundLater(tableView);
    }
    return;
  }
  const auto& selected = SearchResultsViewModel::serviceToSelectedPortalIndex;
  const auto selection = selected.find(service);
  // Section -1 stands for all portals, so such a tab falls through to the service-wide test below.
  // A service with no stored selection does the same.
  if (MultiPortalUtil::isMultiPortal(service) && selection != selected.end() && selection->second.section != -1) {
    const auto& sections = SearchResultsViewModel::serviceMultiPortalSections;
    // Stays null when the service has no sections or the chosen portal has no entry, and both
    // cases then count as no results.
    std::shared_ptr<MultiPortalResultViewModel> stored;
    if (const auto portals = sections.find(service); portals != sections.end()) {
      if (const auto at = portals->second.find(selection->second); at != portals->second.end()) stored = at->second;
    }
    // Stricter than the service-wide test: the entry must exist, have its sections and hold at
    // least one result. Results in the service's other portals do not count here.
    if (stored && stored->serviceSections && !stored->serviceSections->searchResults().empty()) {
      tableView->setBackgroundView(nullptr);
    } else {
      showNoResults(currentTableVC, false);
    }
    return;
  }
  if (holdsPortalEntries(service)) {
    removeBackgroundLater(tableView);
  } else {
    // Only this branch can ask for the feedback link; the combined tab and a single chosen portal
    // pass false.
    showNoResults(currentTableVC, service == searchclient::KSClientServiceNameConstants::Rereverov);
  }
}

}  // namespace searchkit
