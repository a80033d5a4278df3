/*
 * Drives the settings screen the way a user does and checks what it shows, stores and reports. The
 * fixture puts the screen in a navigation stack, the tests tap rows and dialog buttons through a
 * screen driver, and the results are read back from cells, the preference store, a recording
 * listener and the current snackbar. Callbacks run on the main queue, so a tap is followed by a
 * drain before pushed screens, dialogs or snackbars are read, and server work is waited for by a
 * condition. The application, the kit, the downloader's flags and the snackbar are shared beyond a
 * single screen, which is why tests put them back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchSeedData.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/Settings/DataSyncingCell.h"
#include "search_ui/Settings/DefaultServiceSelectionViewController.h"
#include "search_ui/Settings/DrillDownSettingsTableViewCell.h"
#include "search_ui/Settings/SavedSearchViewController.h"
#include "search_ui/Settings/SearchHistoryViewController.h"
#include "search_ui/Settings/SearchSettingsViewController.h"
#include "search_ui/Settings/ServiceReorderingViewController.h"
#include "search_ui/Settings/SettingsHeaderViewCell.h"
#include "search_ui/Settings/ToggleSettingsTableViewCell.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/DateUtils.h"
#include "search_ui/Views/KSLabel.h"
#include "search_ui/Views/KSSnackBar.h"
#include "search_ui/WidgetData/WidgetDataDownloader.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/RecordingSettingsListener.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::DataSyncingCell;
using searchkit::DrillDownSettingsTableViewCell;
using searchkit::KeloSearchKit;
using searchkit::SearchSettingsViewController;
using searchkit::ToggleSettingsTableViewCell;
using searchkit::UserPrefManager;
using searchkit::WidgetDataDownloader;

// Each path is {section, row} and follows the layout checked in the first test: customize,
// searches, sync, search results. Moving a row on the screen means changing its path here, as the
// tests tap by position and not by text.
const ui::IndexPath kAppOrder{0, 0};
const ui::IndexPath kDefaultApp{0, 1};
const ui::IndexPath kSavedSearches{1, 1};
const ui::IndexPath kDataRow{2, 0};
const ui::IndexPath kContactsRow{2, 1};
const ui::IndexPath kHighlightRow{3, 0};
const ui::IndexPath kPullRow{3, 1};

// Hands the application a window to find through its delegate. The member is public so that onPad
// can fill it before the delegate is installed, and it shares ownership of the window with the
// fixture.
class DelegateWithWindow final : public ui::ApplicationDelegate {
 public:
  std::shared_ptr<ui::Window> window() const override { return window_; }
  std::shared_ptr<ui::Window> window_;
};

// The settings screen of account 1001 against the local search server, opened by the facade from
// a host screen on a phone, or on a pad from the results screen's stack in a split view.
class SearchSettingsScreenTest : public KitStoreFixture {
 protected:
  SearchSettingsScreenTest() {
    // The application object is shared by all tests of the process, so the device and delegate
    // that a pad test sets must not reach the next test.
    ui::Application::shared().reset();
    // A list of more than one service: reading it starts no download of its own.
    UserPrefManager::setOrderedServiceListForUser({"all", "quillos", "tribo"}, kUser);
  }
  ~SearchSettingsScreenTest() override {
    // Outstanding work has to end first: this body runs before the host, navigation and window
    // members and the base fixture are destroyed, so late callbacks still find them and the
    // application in place.
    waitUntilIdle();
    ui::Application::shared().reset();
  }

  // Registers the recorder that the listener member holds at this moment. Replacing the member
  // afterwards does not replace the registered one, so a test that wants fresh counts makes its
  // new recorder first and then calls this.
  void listen() {
    auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
    listeners->setSearchSettingActionListener(listener);
    KeloSearchKit::sharedInstance()->setSearchKitEventListeners(listeners);
  }

  // Builds a new stack and window around the host and takes the screen from the top of that stack.
  // The result is null when something else ended up there, so callers assert it before use. The
  // host must already be in a shown stack when the facade is called; the first drain settles that
  // and the second lets the push finish.
  std::shared_ptr<SearchSettingsViewController> openOnPhone() {
    navigation = ui::NavigationController::withRootViewController(host);
    window = std::make_shared<ui::Window>();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    drainMain();
    KeloSearchKit::sharedInstance()->openSearchSettings(host, nullptr);
    drainMain();
    return std::dynamic_pointer_cast<SearchSettingsViewController>(navigation->topViewController());
  }

  // Turns the application into a pad of 1024 by 768 whose delegate owns the given window. The
  // window's own frame is left alone, so a caller can make it narrower than the screen.
  static void onPad(std::shared_ptr<ui::Window> window) {
    // This is a copy, so the changes below take effect when setDevice hands it back.
    auto device = ui::Application::shared().device();
    device.idiom = ui::UserInterfaceIdiom::pad;
    device.screenSize = {1024, 768};
    ui::Application::shared().setDevice(device);
    auto delegate = std::make_shared<DelegateWithWindow>();
    delegate->window_ = std::move(window);
    ui::Application::shared().setDelegate(delegate);
  }

  // The first and second texts of a row, as it shows them.
  static std::vector<std::optional<std::string>> rowTexts(SearchSettingsViewController& screen,
                                                          const ui::IndexPath& at) {
    // The cell's class decides which labels are read. A drill-down row with a hidden choice label
    // gives no second text whatever the label holds, so App Order reads {"App Order", nullopt}; a
    // switch row gives "on" or "off" in its place. A missing cell or one of another class gives an
    // empty list, so calling back() on the result needs a path to one of the three kinds.
    const auto cell = screen.tableView()->cellForRow(at);
    if (const auto row = std::dynamic_pointer_cast<DrillDownSettingsTableViewCell>(cell)) {
      const auto choice = row->selectionItemLabel();
      return {row->settingsNameLabel()->text(), choice->isHidden() ? std::nullopt : choice->text()};
    }
    if (const auto row = std::dynamic_pointer_cast<DataSyncingCell>(cell)) {
      return {row->settingName()->text(), row->lastSyncTime()->text()};
    }
    if (const auto row = std::dynamic_pointer_cast<ToggleSettingsTableViewCell>(cell)) {
      return {row->settingsNameLabel()->text(), row->settingsSwitch()->isOn() ? "on" : "off"};
    }
    return {};
  }

  static std::optional<std::string> snackbarText() {
    // Without a bar the answer is nullopt, which compares unequal to an expected message instead
    // of dereferencing null. That also lets it serve as a condition that is polled until the bar
    // appears.
    const auto bar = searchkit::KSSnackBar::PreviousInst();
    return bar ? bar->messageLabel()->text() : std::nullopt;
  }

  // Null stands both for nothing presented and for a presented screen that is not an alert, so a
  // false result means no dialog rather than no presentation.
  static std::shared_ptr<ui::AlertController> shownDialog(ui::ViewController& screen) {
    return std::dynamic_pointer_cast<ui::AlertController>(screen.presentedViewController());
  }

  // "SYNC" reads "Sync" where the app lists a language.
  void confirm(const std::string& upper, const std::string& sentence) {
    // The second label is tried just when the first finds no button, so a successful tap is not
    // repeated. A failed assertion here leaves this helper and not the calling test, which goes on
    // to its own checks.
    ui::ScreenDriver driver;
    ASSERT_TRUE(driver.tapAlertAction(sentence).succeeded() || driver.tapAlertAction(upper).succeeded());
    drainMain();
  }

  // Used as a difference: a test takes the number before an action and compares it after, so
  // requests made while the screen was being set up do not matter.
  std::size_t widgetDataRequests() { return widgetRequests(); }

  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<ui::Window> window;
  // Hears nothing until listen() registers it, which lets a test also cover a kit without
  // listeners.
  std::shared_ptr<RecordingSettingsListener> listener = std::make_shared<RecordingSettingsListener>();
};

TEST_F(SearchSettingsScreenTest, FourSectionsOfTwoRowsWithTheUsersDefaultAndNeverSyncedTimes) {
  const auto screen = openOnPhone();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->title(), "Search Settings");
  EXPECT_EQ(screen->navigationItem().backBarButtonItem()->title(), "Back");
  const auto table = screen->tableView();
  ASSERT_EQ(table->numberOfSections(), 4);
  const std::vector<std::string> headers = {"CUSTOMIZE", "SEARCHES", "SYNC", "SEARCH RESULTS"};
  for (int section = 0; section < 4; ++section) {
    EXPECT_EQ(table->numberOfRows(section), 2);
    const auto header =
        std::dynamic_pointer_cast<searchkit::SettingsHeaderViewCell>(table->headerView(section));
    ASSERT_TRUE(header) << section;
    EXPECT_EQ(header->headerName()->text(), headers[static_cast<std::size_t>(section)]);
  }
  using Texts = std::vector<std::optional<std::string>>;
  // A nullopt as second text means that the row shows no choice. The space that begins " Recent
  // Searches" is part of the text being compared.
  const struct {
    ui::IndexPath at;
    Texts texts;
  } rows[] = {
      {kAppOrder, {"App Order", std::nullopt}},
      {kDefaultApp, {"Default App to Search", "All"}},
      {{1, 0}, {" Recent Searches", std::nullopt}},
      {kSavedSearches, {"Saved Searches", std::nullopt}},
      {kDataRow, {"Data", "Last synced Not Available"}},
      {kContactsRow, {"Contacts", "Last synced Not Available"}},
      {kHighlightRow, {"Highlight matching words in the search results", "on"}},
      {kPullRow, {"Pull down gesture to refresh the search", "on"}},
  };
  for (const auto& row : rows)
    EXPECT_EQ(rowTexts(*screen, row.at), row.texts) << row.at.section << "." << row.at.row;

  // The default row names the stored default only while the ordered list holds it.
  const struct {
    std::string stored;
    std::string shown;
  } defaults[] = {{"tribo", "Tribo"}, {"salix", "All"}, {"quillos", "Quillo"}};
  for (const auto& c : defaults) {
    UserPrefManager::setDefaultServiceForUser(c.stored, kUser);
    // The screen never left the window, so its appearance callback is called by hand to make the
    // row take up the new default. With "all", "quillos" and "tribo" in the list, "salix" falls
    // back to "All", while "quillos" is shown by its display name "Quillo".
    screen->viewWillAppear(false);
    EXPECT_EQ(rowTexts(*screen, kDefaultApp).back(), c.shown) << c.stored;
  }
}

TEST_F(SearchSettingsScreenTest,
       EachSwitchStoresItsChoiceAndTellsTheListenerButAnUnreadableIdTouchesNothing) {
  const struct {
    const char* kuid;
    bool listening;
    ui::IndexPath row;
    // Calls heard after the switch went off, then on again: highlighting enabled and disabled,
    // pull to refresh enabled and disabled, any other.
    std::vector<int> off;
    // Counts add up over both taps because one recorder hears them: highlighting goes from {0, 1,
    // 0, 0, 0} after off to {1, 1, 0, 0, 0} after on.
    std::vector<int> on;
  } cases[] = {
      {"1001", true, kHighlightRow, {0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}},
      {"1001", true, kPullRow, {0, 0, 0, 1, 0}, {0, 0, 1, 1, 0}},
      {"1001", false, kHighlightRow, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {"user-1001", true, kHighlightRow, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.kuid) + (c.listening ? " listened" : " alone");
    startKit(std::string(c.kuid));
    // A new recorder for each case starts the counts at zero, so the expected numbers do not
    // depend on the cases before.
    listener = std::make_shared<RecordingSettingsListener>();
    // Reads the recorder through the fixture at each call. The last number sums the calls neither
    // switch should cause, so a stray one shows up as a count above zero.
    const auto heard = [this] {
      return std::vector<int>{listener->enabledHighlighting, listener->disabledHighlighting,
                              listener->enabledPullToRefresh, listener->disabledPullToRefresh,
                              listener->changedDefault + listener->reordered + listener->others};
    };
    if (c.listening) listen();
    const auto screen = openOnPhone();
    ASSERT_TRUE(screen) << what;
    const auto row =
        std::dynamic_pointer_cast<ToggleSettingsTableViewCell>(screen->tableView()->cellForRow(c.row));
    ASSERT_TRUE(row) << what;
    const bool highlight = c.row == kHighlightRow;
    // Picks the preference that belongs to the tapped row, so the checks below serve both
    // switches.
    const auto stored = [&](std::int64_t user) {
      return highlight ? UserPrefManager::isResultHighlightingEnabled(user)
                       : UserPrefManager::isPullToRefreshEnabled(user);
    };
    // The id "user-1001" is not a number, so no account can be derived from it and the tap must
    // leave the stored choices as they were.
    const bool readable = std::string(c.kuid) == "1001";

    // The switch is named by the row's text beside it: it is tapped where it shows.
    ui::ScreenDriver driver;
    ASSERT_TRUE(driver.tap(row->settingsSwitch()).succeeded()) << what;
    // After the first tap the account "1001" reads false, its switch being off. For the unreadable
    // id the same question about account 1001 still answers true, although its digits appear in
    // the text.
    EXPECT_EQ(stored(kUser), !readable) << what;
    if (highlight) {
      EXPECT_EQ(KeloSearchKit::sharedInstance()->resultsHighlightingEnabled(), !readable) << what;
    }
    // Both numbers read true as long as nothing is stored for them. A choice written under 0 or -1
    // in place of the unreadable id would turn one of them false.
    for (const std::int64_t standIn : {0LL, -1LL})
      EXPECT_TRUE(stored(standIn)) << what << ": no number stood in";
    EXPECT_EQ(heard(), c.off) << what;
    // The second tap returns the switch to on, so the first tap of a case can again be taken to
    // mean off.
    ASSERT_TRUE(driver.tap(row->settingsSwitch()).succeeded()) << what;
    EXPECT_TRUE(stored(kUser)) << what;
    EXPECT_TRUE(KeloSearchKit::sharedInstance()->resultsHighlightingEnabled()) << what;
    EXPECT_EQ(heard(), c.on) << what;
    // The kit is shared between the cases, so the listeners are taken away here; otherwise the
    // case that runs without a listener would still have the one from the case before.
    KeloSearchKit::sharedInstance()->setSearchKitEventListeners(nullptr);
    window.reset();
  }
}

// The screen each drill-down row opens.
const struct {
  ui::IndexPath row;
  const char* name;
  // Answers false for null as well as for a screen of another class, so it can be asked about an
  // empty detail column. The App Order entry has to stay first, since the pad test uses entry 0 to
  // recognise the row opened at load.
  std::function<bool(const std::shared_ptr<ui::ViewController>&)> opened;
} kDrillDowns[] = {
    {kAppOrder, "App Order",
     [](const auto& screen) {
       return !!std::dynamic_pointer_cast<searchkit::ServiceReorderingViewController>(screen);
     }},
    {kDefaultApp, "Default App",
     [](const auto& screen) {
       return !!std::dynamic_pointer_cast<searchkit::DefaultServiceSelectionViewController>(screen);
     }},
    {{1, 0},
     "Recent Searches",
     [](const auto& screen) {
       return !!std::dynamic_pointer_cast<searchkit::SearchHistoryViewController>(screen);
     }},
    {kSavedSearches, "Saved Searches",
     [](const auto& screen) {
       return !!std::dynamic_pointer_cast<searchkit::SavedSearchViewController>(screen);
     }},
};

TEST_F(SearchSettingsScreenTest, OnAPhoneEachRowPushesItsScreenAndIsDeselected) {
  const auto screen = openOnPhone();
  ASSERT_TRUE(screen);
  ui::ScreenDriver driver;
  for (const auto& row : kDrillDowns) {
    ASSERT_TRUE(driver.tapRow(row.row).succeeded()) << row.name;
    drainMain();
    EXPECT_TRUE(row.opened(navigation->topViewController())) << row.name;
    // Checked while the pushed screen still covers the table, so the selection was cleared by the
    // tap itself and not by coming back.
    EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow()) << row.name;
    // The next row belongs to the settings table, which has to be on top again before it can be
    // tapped.
    navigation->popToViewController(screen, false);
    drainMain();
  }
}

// While the service download has failed, App Order and Default App say so where their lists would
// be, with Retry; Retry brings the services, and the lists show them without the words.
TEST_F(SearchSettingsScreenTest, AFailedServiceDownloadIsSaidWithRetryOnAppOrderAndDefaultApp) {
  const auto screen = openOnPhone();
  ASSERT_TRUE(screen);
  ui::ScreenDriver driver;
  const struct {
    ui::IndexPath row;
    const char* name;
    // Gives the length of the opened screen's list, or 0 when the screen is of another class, so a
    // wrong screen fails the count check below instead of crashing.
    std::function<std::size_t(const std::shared_ptr<ui::ViewController>&)> listed;
  } cases[] = {
      {kAppOrder, "App Order",
       [](const auto& shown) {
         const auto order = std::dynamic_pointer_cast<searchkit::ServiceReorderingViewController>(shown);
         return order ? order->includedApps().size() : 0;
       }},
      {kDefaultApp, "Default App",
       [](const auto& shown) {
         const auto choice = std::dynamic_pointer_cast<searchkit::DefaultServiceSelectionViewController>(shown);
         return choice ? choice->services().size() : 0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No service stored, and each download of the services fails.
    UserPrefManager::setOrderedServiceListForUser({}, kUser);
    kelo.searchService().setWidgetDataReply({503, "{}", "application/json", {}});
    // The number of ended downloads is noted before one is started. Waiting for it to grow cannot
    // be satisfied by a download that ended earlier.
    const auto failedEnds = widgetEnds;
    std::make_shared<WidgetDataDownloader>()->fetchWidgetData(true);
    ASSERT_TRUE(pumpUntil([&] { return widgetEnds > failedEnds; }));
    ASSERT_TRUE(driver.tapRow(c.row).succeeded());
    // Reading an empty order can start a download of its own when the screen opens. That one must
    // have failed too before the window is rendered, or the text might be taken in the middle of a
    // sync.
    ASSERT_TRUE(pumpUntil([] { return !WidgetDataDownloader::IsWidgetSyncInProgress; }));
    waitUntilIdle();
    drainMain();
    const auto opened = navigation->topViewController();
    const auto failed = ui::ScreenRenderer::renderKeyWindow();
    EXPECT_NE(failed.find("Label \"Data sync failed\""), std::string::npos) << failed;

    // The working reply is in place before Retry is tapped, so the download that the tap starts is
    // the one that receives it.
    kelo.searchService().setWidgetDataReply({200, localkelo::SearchSeedData::widgetData(2), "application/json", {}});
    const auto ended = widgetEnds;
    ASSERT_TRUE(driver.tap(ui::ViewQuery::title("Retry")).succeeded()) << failed;
    ASSERT_TRUE(pumpUntil([&] { return widgetEnds > ended; }));
    waitUntilIdle();
    drainMain();
    // The screen must be the same object as before: it fills its list in place and is not replaced
    // by a new one.
    EXPECT_EQ(navigation->topViewController(), opened);
    const auto followed = ui::ScreenRenderer::renderKeyWindow();
    EXPECT_EQ(followed.find("Data sync failed"), std::string::npos) << followed;
    // More than one entry is asked for, so neither a failed cast, which counts 0, nor a list with
    // a single entry passes.
    EXPECT_GT(c.listed(opened), 1u) << followed;
    navigation->popToViewController(screen, false);
    drainMain();
  }
}

// On a pad the settings stand in the split view's primary column, pushed over the results screen
// or over another screen.
TEST_F(SearchSettingsScreenTest, OnAPadBesideTheResultsRowsOpenInTheDetailColumnAndStaySelected) {
  const struct {
    const char* name;
    bool besideResults;
    double windowWidth;  // narrower than the screen: split view or slide over
    // App Order opens by itself in one case of the three: over the results and with the window as
    // wide as the screen. At 700 of 1024 points, or over another screen, nothing is selected until
    // a row is tapped.
    bool autoSelected;
  } cases[] = {
      {"beside the results", true, 1024, true},
      {"beside the results, sharing the screen", true, 700, false},
      {"over another screen", false, 1024, false},
  };
  for (const auto& c : cases) {
    ui::Application::shared().reset();
    window = std::make_shared<ui::Window>();
    onPad(window);
    // The width is set before the settings screen is made and pushed, because the choice to open
    // App Order is checked as made at load.
    window->setFrame({0, 0, c.windowWidth, 768});
    std::shared_ptr<ui::ViewController> bottom = std::make_shared<ui::ViewController>();
    if (c.besideResults) bottom = std::make_shared<searchkit::SearchResultsViewController>();
    const auto primary = ui::NavigationController::withRootViewController(bottom);
    const auto placeholder = std::make_shared<ui::ViewController>();
    const auto split = std::make_shared<ui::SplitViewController>();
    // The placeholder is a bare controller without a navigation stack, so the detail lambda
    // answers null until a row has opened something there.
    split->setViewControllers({primary, placeholder});
    window->setRootViewController(split);
    window->makeKeyAndVisible();
    drainMain();
    const auto screen = SearchSettingsViewController::vcInstanceFromStoryboard();
    primary->pushViewController(screen, false);
    drainMain();
    // Finds the root of the stack in the second column. It looks the column up again at each call,
    // since opening a row may replace the controller there, and gives null for a missing column, a
    // bare controller or an empty stack.
    const auto detail = [&split]() -> std::shared_ptr<ui::ViewController> {
      if (split->viewControllers().size() < 2) return nullptr;
      const auto shown = std::dynamic_pointer_cast<ui::NavigationController>(split->viewControllers()[1]);
      return shown && !shown->viewControllers().empty() ? shown->viewControllers().front() : nullptr;
    };
    EXPECT_EQ(screen->isPresentedFromSearchResultVC(), c.besideResults) << c.name;
    EXPECT_EQ(kDrillDowns[0].opened(detail()), c.autoSelected) << c.name << ": App Order opened at load";
    EXPECT_EQ(screen->tableView()->indexPathForSelectedRow(),
              c.autoSelected ? std::optional(kAppOrder) : std::nullopt)
        << c.name;

    ui::ScreenDriver driver;
    // App Order is tapped first, also where it is already selected from loading; the tap must
    // still leave it open and selected.
    for (const auto& row : kDrillDowns) {
      ASSERT_TRUE(driver.tapRow(row.row).succeeded()) << c.name << ", " << row.name;
      drainMain();
      const auto pushed = primary->topViewController();
      // These two checks are opposites, so a row's screen has to be in exactly one place: the
      // detail column beside the results, the primary stack otherwise. The narrow window behaves
      // like the wide one here; width affects the opening at load and not the taps.
      EXPECT_EQ(row.opened(detail()), c.besideResults) << c.name << ", " << row.name;
      EXPECT_EQ(row.opened(pushed), !c.besideResults) << c.name << ", " << row.name;
      EXPECT_EQ(screen->tableView()->indexPathForSelectedRow(),
                c.besideResults ? std::optional(row.row) : std::nullopt)
          << c.name << ", " << row.name;
      // Beside the results the settings are still on top and there is nothing to pop. Over another
      // screen the pushed one must go before the next row can be tapped.
      if (pushed != screen) primary->popToViewController(screen, false);
      drainMain();
    }
  }
}

// A sync refused while one of its kind runs anywhere: contacts before the confirmation, widget
// data when it is confirmed; no request goes out.
TEST_F(SearchSettingsScreenTest, ASyncOfAKindAlreadyRunningIsRefusedWithItsOwnSnackbar) {
  const auto screen = openOnPhone();
  ASSERT_TRUE(screen);
  const auto before = widgetDataRequests();
  // Setting the flag by hand stands for a sync started elsewhere, without a real download whose
  // requests would disturb the count taken above.
  WidgetDataDownloader::IsContactSyncInProgress = true;
  ui::ScreenDriver driver;
  ASSERT_TRUE(driver.tapRow(kContactsRow).succeeded());
  drainMain();
  EXPECT_FALSE(shownDialog(*screen));
  EXPECT_EQ(snackbarText(), "Contact Sync is Already in Progress");
  EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow());

  // Set after the contacts check, so that refusal cannot have come from this flag. The contacts
  // flag stays on meanwhile, and the widget message below shows that the two kinds are told apart.
  WidgetDataDownloader::IsWidgetSyncInProgress = true;
  ASSERT_TRUE(driver.tapRow(kDataRow).succeeded());
  drainMain();
  const auto dialog = shownDialog(*screen);
  ASSERT_TRUE(dialog) << "asked first";
  EXPECT_EQ(dialog->title(), "Sync Data");
  EXPECT_EQ(dialog->message(), "This might take a few minutes. Do you want to continue with the sync?");
  confirm("SYNC", "Sync");
  EXPECT_FALSE(shownDialog(*screen)) << "no progress dialog";
  EXPECT_EQ(snackbarText(), "Widget Sync is Already in Progress");
  EXPECT_EQ(widgetDataRequests(), before);
  // The flags are static and outlive the screen; left on, they would have later syncs refused.
  WidgetDataDownloader::resetFlags();
}

// Each kind of sync, first against a failing server, then a working one: the dialogs, the
// spinner, the outcome's snackbar and the row's time; the other row keeps its text. Once its own
// sync has ended the screen hears no later end.
TEST_F(SearchSettingsScreenTest, EachSyncShowsItsProgressAndOutcomeAndHearsOnlyItsOwnEnd) {
  seedContacts({contact(2001, "Meera", "Iyer")}, {});
  const auto screen = openOnPhone();
  ASSERT_TRUE(screen);
  const std::string never = "Last synced Not Available";
  // Reads the fixture's clock when called, so the expected text is made after the sync has ended
  // and not when the test starts.
  const auto now = [this] {
    return "Last synced " + searchkit::DateUtils::getDisaplayableDate(clock->nowMilliseconds());
  };
  struct Case {
    ui::IndexPath row;
    bool failing;
    std::string snackbar;
  };
  // For each kind the failing run comes first: its row must then still read "Not Available", which
  // a successful run before it would have replaced with a time. The four messages differ, so a
  // snackbar left from one case cannot end the wait of the next.
  const Case cases[] = {
      {kDataRow, true, "Data sync failed"},
      {kDataRow, false, "Data sync completed successfully"},
      {kContactsRow, true, "Contacts sync failed"},
      {kContactsRow, false, "Contacts sync completed successfully"},
  };
  for (const auto& c : cases) {
    const bool data = c.row == kDataRow;
    const std::string what = c.snackbar;
    const auto other = data ? kContactsRow : kDataRow;
    // Both texts are taken before the tap. After a failure the row must show its old text again,
    // and the other row must keep its text in either outcome.
    const auto otherText = rowTexts(*screen, other).back();
    const auto ownText = rowTexts(*screen, c.row).back();
    auto& service = kelo.searchService();
    if (data) {
      localkelo::Response reply;
      reply.status = c.failing ? 503 : 200;
      reply.body = c.failing ? "{}" : localkelo::SearchSeedData::widgetData(2);
      service.setWidgetDataReply(reply);
      // Holding the reply keeps the sync running until the progress dialog has been examined;
      // without it the dialog could be gone before it is read.
      service.widgetDataScript().holdNext();
    } else {
      // The first page is held while the spinner is looked at; a failing run fails on the next.
      service.serviceDataScript().holdNext();
      if (c.failing) service.serviceDataScript().failNext(503);
    }

    ui::ScreenDriver driver;
    ASSERT_TRUE(driver.tapRow(c.row).succeeded()) << what;
    drainMain();
    ASSERT_TRUE(shownDialog(*screen)) << what;
    EXPECT_EQ(shownDialog(*screen)->title(), data ? "Sync Data" : "Sync Contacts") << what;
    confirm("SYNC", "Sync");
    const auto row = std::dynamic_pointer_cast<DataSyncingCell>(screen->tableView()->cellForRow(c.row));
    ASSERT_TRUE(row) << what;
    // The two kinds show progress differently: widget data behind a dialog, contacts by a spinner
    // in the row with no dialog over the screen.
    if (data) {
      const auto progress = shownDialog(*screen);
      ASSERT_TRUE(progress) << what;
      EXPECT_EQ(progress->title(), "Syncing...");
      EXPECT_EQ(progress->message(), "This might take a few minutes");
      // Without buttons the dialog can't be closed by a tap on it, so its disappearance further
      // down comes from the end of the sync.
      EXPECT_TRUE(progress->actions().empty());
      // The request must have reached the server before the release, which otherwise has nothing
      // to let go.
      ASSERT_TRUE(pumpUntil([&] { return service.widgetDataScript().heldCount() == 1; })) << what;
      ASSERT_TRUE(service.widgetDataScript().releaseHeld());
    } else {
      EXPECT_FALSE(shownDialog(*screen)) << what;
      ASSERT_TRUE(pumpUntil([&] { return service.serviceDataScript().heldCount() == 1; })) << what;
      EXPECT_TRUE(row->activityLoadingView()->isAnimating()) << what;
      ASSERT_TRUE(service.serviceDataScript().releaseHeld());
    }
    ASSERT_TRUE(pumpUntil([&] { return snackbarText() == c.snackbar; }, std::chrono::seconds(30))) << what;
    // The snackbar says that the outcome is known, not that all work is over, so the rest is
    // waited for before the dialog, spinner and times are checked.
    ASSERT_TRUE(waitUntilIdle()) << what;
    EXPECT_FALSE(shownDialog(*screen)) << what << ": the dialogs closed";
    EXPECT_FALSE(row->activityLoadingView()->isAnimating()) << what;
    EXPECT_EQ(rowTexts(*screen, c.row).back(), c.failing ? ownText : now()) << what;
    EXPECT_EQ(rowTexts(*screen, other).back(), otherText) << what;
    if (c.failing) {
      EXPECT_EQ(ownText, never) << what;
    }

    // A later end of a download started elsewhere is not this screen's.
    const auto bar = searchkit::KSSnackBar::PreviousInst();
    // Posts a success under the name of the kind just synced, after failed runs too, which is the
    // notification the screen would react to if it were still listening.
    platform::NotificationCenter::defaultCenter().post(
        data ? "widgetdatadownloadcomplete" : "contactsdownloadcomplete", nullptr,
        {{WidgetDataDownloader::kSucceededKey, true}});
    drainMain();
    EXPECT_EQ(searchkit::KSSnackBar::PreviousInst(), bar) << what;
  }
}

}  // namespace
}  // namespace searchkittest
