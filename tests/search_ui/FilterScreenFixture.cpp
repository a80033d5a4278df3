/*
 * Builds the stage on which the filter tests tap: a signed-in search kit, a key window whose
 * navigation controller holds the results screen, and the filter chip laid over that controller's
 * view. A test installs a service's filter state in the static SearchResultsViewModel and taps the
 * chip; the panel that opens is then found among the results screen's children. The tap helpers
 * drain the main queue before they return, so work that a tap posted there has run by then. The
 * selected service, filter sections, time zone, locale and device are shared beyond one fixture
 * object, so the order in which they are set matters.
 */
#include "tests/search_ui/FilterScreenFixture.h"

#include "platform/foundation/Locale.h"
#include "platform/foundation/TextMatching.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ViewQuery.h"
#include "search_ui/Filters/FilterViewController.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/DateUtils.h"
#include "search_ui/Views/FilterVCViews/FilterVCTitleHeader.h"
#include "tests/search_ui/SignedInHost.h"
#include "tests/support/ShownView.h"

namespace searchkittest {

namespace ui = platform::ui;
using searchkit::SearchResultsViewModel;

FilterScreenFixture::FilterScreenFixture() {
  auto config = std::make_shared<searchkit::SearchKitConfig>();
  // The adapter takes the account as text and UserPrefManager takes it as a number. Both come from
  // kAccount, so the service order stored below belongs to the account that is signed in.
  config->setAuthAdapter(std::make_shared<SignedInAdapter>(std::to_string(kAccount)));
  const auto kit = searchkit::KeloSearchKit::sharedInstance();
  kit->initialize(config, searchkit::SearchKitBuildType::unspecified);
  searchkit::UserPrefManager::setOrderedServiceListForUser({"all", "quillos", "jabbro"}, kAccount);
  auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
  listeners->setFilterActionListener(listener);
  // Must happen in this constructor: FilterScreenTest's constructor body runs next, fetches the
  // listeners back from the kit and adds its own to them.
  kit->setSearchKitEventListeners(listeners);
  // Counted from zero in the order stored above: "all" is 0, "quillos" 1, "jabbro" 2. Index and
  // name are separate statics, so a change to one needs the matching change to the other.
  SearchResultsViewModel::selectedServiceIndex = 1;
  SearchResultsViewModel::selectedServiceName = "quillos";
  navigation = std::make_shared<ui::NavigationController>();
  navigation->setViewControllers({searchScreen}, false);
  navigation->setNavigationBarHidden(true, false);
  window = std::make_shared<ui::Window>(ui::Rect(0, 0, kWidth, kHeight));
  window->setSafeAreaInsets({kSafeTop, 0, 34, 0});
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  // The screen as its navigation controller lays it out, whichever tests ran before.
  searchScreen->view()->setFrame(window->bounds());
  drainMain();
  // Added last and to the navigation controller's view, so the chip lies above the results screen
  // and can be hit by a tap.
  chip = searchkit::FilterButtonView::make(ui::Rect(0, 7, 30, 26));
  navigation->view()->addSubview(chip);
}

// Formatters are cached outside the fixture, so those built under a time zone or locale pinned by
// one test are dropped before the next.
FilterScreenFixture::~FilterScreenFixture() { searchkit::DateUtils::resetCachedFormatters(); }

void FilterScreenFixture::pinBerlinPhone(double width, double height) {
  platform::Locale::setCurrentTimeZone("Europe/Berlin");
  platform::Locale::setCurrentIdentifier("en_US_POSIX");
  // Comes after both setters, so that formatters built from here on pick up the new zone and
  // locale.
  searchkit::DateUtils::resetCachedFormatters();
  // A copy: the new size reaches the application only through setDevice(), and the device's other
  // properties keep their values.
  auto device = ui::Application::shared().device();
  device.screenSize = {width, height};
  ui::Application::shared().setDevice(device);
}

// Replaces the state stored under this service name and leaves other services alone. The caller
// gets the same object that the map holds, so later changes to it reach the panel without another
// install.
std::shared_ptr<TestFilterState> FilterScreenFixture::install(
    const std::string& service, std::vector<std::shared_ptr<searchkit::FilterModule>> modules) {
  auto state = std::make_shared<TestFilterState>(service, std::move(modules));
  SearchResultsViewModel::FilterSections[service] = state;
  return state;
}

// With {"Inbox", "Sent"} the values are "inbox" and "sent", and the default is "Inbox" with
// "inbox". An empty list gives an empty default name. Tests that need another key or value
// overwrite serverKey or filterNameServerValuePairs afterwards.
std::shared_ptr<searchkit::DropDownFilterModule> FilterScreenFixture::dropDown(
    const std::string& title, const std::vector<std::string>& options) {
  searchkit::DropDownFilterModule::NamesToValues values;
  for (const auto& option : options) values[option] = platform::TextMatching::lowercased(option);
  const auto first = options.empty() ? std::string() : options.front();
  return std::make_shared<searchkit::DropDownFilterModule>(
      title, "key", searchkit::FilterNameAndValueModule(first, values[first]), options, values);
}

// Names and kinds are both listed in the order of allDateFilterTypes, so a row number means the
// same kind in each. The default carries no dates, hence the two nullopts.
std::shared_ptr<searchkit::DateDropDownFilterModule> FilterScreenFixture::dateModule() {
  std::vector<std::string> names;
  searchkit::DateDropDownFilterModule::NamesToValues values;
  for (const auto kind : searchkit::allDateFilterTypes) {
    names.push_back(searchkit::displayValue(kind));
    values[names.back()] = std::string(searchkit::rawValue(kind));
  }
  return std::make_shared<searchkit::DateDropDownFilterModule>(
      "Date", "fromdate", "todate",
      searchkit::DateFilterNameAndValueModule(searchkit::DateFilterType::allDays, std::nullopt, std::nullopt),
      names, values,
      std::vector<searchkit::DateFilterType>(searchkit::allDateFilterTypes.begin(),
                                             searchkit::allDateFilterTypes.end()));
}

// A failed tap is recorded without stopping the test, and the result is null when no panel came
// up, so callers assert on it. The queue is drained before the panel is looked for.
std::shared_ptr<searchkit::FilterViewController> FilterScreenFixture::tapChip() {
  const auto tapped = ui::ScreenDriver().tap(
      ui::ViewQuery::identifier(searchkit::FilterButtonView::kAccessibilityIdentifier));
  EXPECT_TRUE(tapped.succeeded()) << tapped.failureReason();
  drainMain();
  return shownScreen();
}

// ASSERT_TRUE leaves only this helper: the failure is recorded, but the calling test goes on with
// its next line.
void FilterScreenFixture::tapBack() {
  const auto panel = shownScreen();
  ASSERT_TRUE(panel);
  const auto tapped = testsupport::tapByName(*panel->backButton.lock());
  EXPECT_TRUE(tapped.succeeded()) << tapped.failureReason();
  drainMain();
}

void FilterScreenFixture::tapHeader(int section) {
  const auto panel = shownScreen();
  ASSERT_TRUE(panel);
  const auto table = panel->tableView.lock();
  // Finishes pending layout first, so the header is asked for after any reload has been laid out.
  // The cast below gives null for a section whose header is of another kind, such as a check box.
  table->layoutIfNeeded();
  const auto header = std::dynamic_pointer_cast<searchkit::FilterVCTitleHeader>(table->headerView(section));
  ASSERT_TRUE(header) << "no list header in section " << section;
  // The chosen value may show in a row of the list too: the header's is tapped where it shows.
  const auto tapped = ui::ScreenDriver().tap(header->selectedFilterView);
  EXPECT_TRUE(tapped.succeeded()) << tapped.failureReason();
  drainMain();
}

// Returns the first filter panel among the results screen's children, or null when there is none,
// as after the back button was tapped.
std::shared_ptr<searchkit::FilterViewController> FilterScreenFixture::shownScreen() const {
  for (const auto& child : searchScreen->children()) {
    if (auto screen = std::dynamic_pointer_cast<searchkit::FilterViewController>(child)) return screen;
  }
  return nullptr;
}

}  // namespace searchkittest
