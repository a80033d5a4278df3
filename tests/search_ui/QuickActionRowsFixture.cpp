/*
 * Builds results tabs from seeded rows without a server and long-presses rows in them. The
 * constructor clears process-wide state and then puts the navigation in the key window. A test
 * stores rows, and may set the service order, before it calls tab, which makes a table the
 * navigation's sole controller and lays it out. press turns a row into its rectangle, and pressAt
 * drives the table's long press recognizer there. The quick action model, view model state,
 * snackbar and sound log outlive a test, so the destructor resets them again.
 */
#include "tests/search_ui/QuickActionRowsFixture.h"

#include <nlohmann/json.hpp>

#include "localkelo/search/SearchSeedData.h"
#include "platform/audio/SystemSound.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "search_client/Model/Search/Results/MultiPortalSearchResults.h"
#include "search_client/Model/Search/Results/SearchResults.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/ResultViewModelUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Views/KSSnackBar.h"
#include "search_ui/Views/QuickActions/newLongPressAlertView.h"
#include "search_ui/Views/ResultsTableNibs.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using State = searchkit::SearchResultsViewModel;

constexpr std::int64_t kQuickActionUser = 1001;
constexpr int kQuickActionRows = 12;

// The seeded reply's rows, parsed once for the process.
const searchclient::SearchResults& seededRows() {
  // The lambda runs on the first call and later calls reuse its result. If parsing throws, the
  // static stays uninitialised and the next call tries again.
  static const auto results = [] {
    const auto reply =
        nlohmann::json::parse(localkelo::SearchSeedData::resultPage("budget", kQuickActionRows));
    return std::get<std::shared_ptr<searchclient::SearchResults>>(
        searchclient::SearchResults::searchResultsFromResponse("budget", reply.at("results")));
  }();
  return *results;
}

}  // namespace

QuickActionRowsFixture::QuickActionRowsFixture() {
  ui::Application::shared().reset();
  searchkit::KSSnackBar::reset();
  State::reset();
  searchkit::registerResultsTableNibs();
  platform::audio::SystemSoundLog::shared().clear();
  searchkit::newLongPressAlertView::quickActionDataModel = std::make_shared<searchkit::QuicActionDataModel>();
  window = showInKeyWindow(navigation);
}

QuickActionRowsFixture::~QuickActionRowsFixture() {
  // Queued main work has to run while the window and navigation still exist, and before the resets
  // below, or it could write into state already cleared for the next test.
  drainMain();
  window.reset();
  navigation.reset();
  searchkit::newLongPressAlertView::quickActionDataModel = std::make_shared<searchkit::QuicActionDataModel>();
  State::reset();
  searchkit::KSSnackBar::reset();
  ui::Application::shared().reset();
  platform::audio::SystemSoundLog::shared().clear();
}

void QuickActionRowsFixture::store(const std::string& service, std::size_t rows, ui::IndexPath portal) {
  const auto& page = seededRows().serviceToMultiPortalDataMap().at(service).begin()->second;
  // A copy, so the resize below shortens this list and leaves the seeded page whole for later
  // calls.
  auto results = page->results();
  // A failed check leaves store but not the test that called it. Past it, the resize can just
  // shrink the list, never pad it with null rows.
  ASSERT_GE(results.size(), rows) << service;
  results.resize(rows);
  searchkit::ResultViewModelUtil::storeServiceResultViewModel(portal, portal, service, "budget", results,
                                                              false, page->metaData());
}

void QuickActionRowsFixture::order(const std::vector<std::string>& services) {
  searchkit::UserPrefManager::setOrderedServiceListForUser(services, kQuickActionUser);
}

std::shared_ptr<RecordingTable> QuickActionRowsFixture::tab(const std::string& service) {
  auto table =
      std::make_shared<RecordingTable>(ui::TableViewStyle::plain, searchkit::IndicatorInfo(service, service));
  // The All tab asks for no further services: there is no server.
  table->isIncrementalLoading = false;
  navigation->setViewControllers({table}, false);
  drainMain();
  // Cleared after the drain, so services filled in by queued loading work are gone before the
  // reload.
  table->allUserServices.clear();
  table->stopShimmerAnimation = true;
  // Twelve rows of up to 1666 points each still fit in this height, so no row is left out of the
  // layout for being off screen.
  table->tableView()->setFrame({0, 0, 390, 20000});
  table->tableView()->reloadData();
  table->tableView()->layoutIfNeeded();
  return table;
}

bool QuickActionRowsFixture::pressAt(searchkit::TableViewController& table, ui::Rect rect) {
  const auto view = table.tableView();
  for (const auto& recognizer : view->gestureRecognizers()) {
    if (const auto press = std::dynamic_pointer_cast<ui::LongPressGestureRecognizer>(recognizer)) {
      // The recognizer takes window points while the rectangle is in table coordinates. A
      // rectangle at y 100 and 50 tall is pressed at table y 125, then converted.
      const ui::Point from = view->convertToWindow({rect.midX(), rect.midY()});
      return press->recognizePressAndMove(view, from, {from.x + 1, from.y});
    }
  }
  // Without a long press recognizer on the table nothing is pressed, and the caller sees false.
  return false;
}

bool QuickActionRowsFixture::press(searchkit::TableViewController& table, ui::IndexPath row) {
  const auto rect = table.tableView()->rectForRow(row);
  // A row the table doesn't have yields no rectangle, and the short circuit then returns false
  // without a press.
  return rect && pressAt(table, *rect);
}

}  // namespace searchkittest
