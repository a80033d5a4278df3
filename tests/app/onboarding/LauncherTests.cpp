/*
 * Runs the Apps tab against a local accounts server: tiles for apps that are not installed, a
 * drawer for those that are, and both lists as stored on the current account. An app counts as
 * installed when the device has its URL scheme, so tests steer the outcome by installing schemes
 * or changing the server's list and fetching again. The fixture signs in and fills the server
 * before it shows the shell. The launcher and drawer members stay null until openApps selects the
 * tab and takes them out of their container, so tests that use them call it first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/MultiUserUtil/PVApps.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAppDetailViewController.h"
#include "app/PVAppSearchViewController.h"
#include "app/PVContainerViewController.h"
#include "app/PVEnvironment.h"
#include "app/PVLauncherCollectionViewCell.h"
#include "app/PVLauncherComingSoonViewController.h"
#include "app/PVLauncherViewController.h"
#include "app/PVTabBarController.h"
#include "app/UIColorExtension.h"
#include "app/Utils/Localized.h"
#include "localkelo/accounts/DeviceState.h"
#include "platform/foundation/UserActivity.h"
#include "platform/ui/AnimationView.h"
#include "platform/ui/Application.h"
#include "platform/ui/CoachMarksController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/TabBar.h"
#include "tests/app/shells/ShellsFixture.h"

namespace shellstest {
namespace {

namespace ui = platform::ui;
using keyvant::PVAppSearchViewController;
using keyvant::PVLauncherViewController;

// An app without a name becomes an empty string instead of being skipped, so the result keeps the
// length and order of the list.
std::vector<std::string> namesOf(const std::vector<std::shared_ptr<keyvant::PVApps>>& apps) {
  std::vector<std::string> names;
  for (const auto& app : apps) names.push_back(app->app_name.value_or(""));
  return names;
}

localkelo::LauncherApp launcherApp(const std::string& name, const std::string& scheme) {
  return {name + "???", name, "About " + name + "???", "1", scheme, name + " short", name + " long"};
}

class LauncherTest : public ShellsFixture {
 protected:
  LauncherTest() {
    // The current activity is shared by the whole process, so it is cleared here and again in the
    // destructor; otherwise a shortcut offered in one test would be seen by the next.
    platform::UserActivity::resetCurrent();
    signIn("1001");
    // The three apps cover the three outcomes once kelomail is installed below: Mail goes to the
    // drawer, Notes becomes a tile, and Broken, whose scheme contains a space, ends up in neither
    // list.
    server().deviceState().setLauncherApps(
        {launcherApp("Mail", "kelomail"), launcherApp("Notes", "kelonotes"), launcherApp("Broken", "bad scheme")});
    ui::Application::shared().installURLScheme("kelomail");
    shell = scene<keyvant::PVTabBarController>("PVTabBarController");
    showRoot(shell);
    waitUntilIdle();
  }
  ~LauncherTest() override { platform::UserActivity::resetCurrent(); }

  // Tab Apps, once its launcher's fetches have come back.
  void openApps() {
    shell->setSelectedIndex(4);
    container = std::dynamic_pointer_cast<keyvant::PVContainerViewController>(shell->selectedViewController());
    ASSERT_TRUE(container);
    launcher = std::dynamic_pointer_cast<PVLauncherViewController>(container->primaryContentViewController());
    drawer = std::dynamic_pointer_cast<PVAppSearchViewController>(container->drawerContentViewController());
    ASSERT_TRUE(launcher && drawer);
    waitUntilIdle();
  }
  // Counts the launcher requests recorded so far in the test, so later checks compare with a count
  // taken earlier.
  std::size_t launcherRequests() { return requestsTo("/accounts/mobileapp/details").size(); }
  // Looks the current user up on each call, so the result follows a switch of account.
  static std::shared_ptr<keyvant::PVUser> account() { return keyvant::PVUserHandler::shared()->getCurrentUser(); }

  std::shared_ptr<keyvant::PVTabBarController> shell;
  std::shared_ptr<keyvant::PVContainerViewController> container;
  std::shared_ptr<PVLauncherViewController> launcher;
  std::shared_ptr<PVAppSearchViewController> drawer;
};

TEST_F(LauncherTest, InstalledAppsGoToTheDrawerAndTheStoredListOnlyGrows) {
  openApps();
  EXPECT_EQ(launcherRequests(), 1u) << "the first appearance with an empty cache waits for the load's";
  EXPECT_EQ(launcher->title(), "Apps");
  EXPECT_EQ(namesOf(launcher->arrayApps), std::vector<std::string>{"Notes???"});
  EXPECT_EQ(namesOf(drawer->arrayApps()), std::vector<std::string>{"Mail???"}) << "a bare scheme name is no address";
  EXPECT_EQ(namesOf(account()->installedApps), std::vector<std::string>{"Mail???"}) << "the same app is kept once";
  EXPECT_EQ(namesOf(account()->noninstalledApps), std::vector<std::string>{"Notes???"});

  // Docs is installed since; the next fetch appends it and keeps Mail in its place.
  server().deviceState().setLauncherApps(
      {launcherApp("Docs", "kelodocs"), launcherApp("Mail", "kelomail"), launcherApp("Notes", "kelonotes")});
  ui::Application::shared().installURLScheme("kelodocs");
  // From here the two lists differ in order. The drawer is filled from the server's answer, Docs
  // then Mail, while the stored list keeps its old entries and adds new ones at the end, Mail then
  // Docs.
  launcher->fetchApps();
  waitUntilIdle();
  EXPECT_EQ(namesOf(account()->installedApps), (std::vector<std::string>{"Mail???", "Docs???"}));
  EXPECT_EQ(namesOf(drawer->arrayApps()), (std::vector<std::string>{"Docs???", "Mail???"})) << "the server's order";
  EXPECT_EQ(namesOf(account()->noninstalledApps), std::vector<std::string>{"Notes???"});
}

TEST_F(LauncherTest, ChoosingTheAppsTabRecordsNoEvent) {
  // Signing in and showing the shell come before this point, so whatever they recorded is dropped
  // and the check covers the tab choice alone.
  events->events.clear();
  ASSERT_TRUE(shell->tapTab(4));
  waitUntilIdle();
  EXPECT_EQ(shell->selectedIndex(), 4u);
  EXPECT_TRUE(events->events.empty());
}

TEST_F(LauncherTest, AFailedFetchKeepsWhatWasShownAndStored) {
  openApps();
  // The handler is replaced after a good fetch, so that there are lists to lose. The body is valid
  // JSON without any apps: code that ignored the status could read it as an empty answer and clear
  // what was shown.
  kelo.accounts().handle("POST", "/accounts/mobileapp/details", [](const localkelo::RecordedRequest&) {
    localkelo::Response response;
    response.status = 500;
    response.body = "{}";
    return response;
  });
  launcher->fetchApps();
  waitUntilIdle();
  EXPECT_EQ(namesOf(launcher->arrayApps), std::vector<std::string>{"Notes???"});
  EXPECT_EQ(namesOf(drawer->arrayApps()), std::vector<std::string>{"Mail???"});
  EXPECT_EQ(namesOf(account()->installedApps), std::vector<std::string>{"Mail???"});
  EXPECT_EQ(namesOf(account()->noninstalledApps), std::vector<std::string>{"Notes???"});
}

// The cache is the account's noninstalledApps. While Notes is in it, showApps draws it without a
// request. Once the server lists just Mail, which is installed, the list is empty, and an empty
// list is treated like one that was not fetched yet.
TEST_F(LauncherTest, ACachedListShowsAtOnceAndAnEmptyOneIsFetched) {
  openApps();
  const auto before = launcherRequests();
  launcher->showApps();
  waitUntilIdle();
  EXPECT_EQ(launcherRequests(), before) << "the cache is shown";
  server().deviceState().setLauncherApps({launcherApp("Mail", "kelomail")});
  launcher->fetchApps();
  waitUntilIdle();
  EXPECT_TRUE(account()->noninstalledApps.empty());
  // Taken after the fetch above, so the one extra request can only come from showApps.
  const auto emptied = launcherRequests();
  launcher->showApps();
  waitUntilIdle();
  EXPECT_EQ(launcherRequests(), emptied + 1) << "every appearance with nothing cached fetches again";
}

TEST_F(LauncherTest, TilesRunWideThenTwoHalvesAndTheDetailPageTakesTheTilesColour) {
  openApps();
  for (const auto* name : {"A", "B", "C", "D", "E", "F"}) {
    auto app = std::make_shared<keyvant::PVApps>();
    app->app_name = name;
    launcher->arrayApps.push_back(app);
  }
  // openApps left Notes at the front. Removing it after the six were appended puts A to F at
  // indexes 0 to 5, matching the table below.
  launcher->arrayApps.erase(launcher->arrayApps.begin());
  const auto grid = launcher->collectionApps.lock();
  // arrayApps was changed directly, so the grid has to be told before its items are asked for.
  grid->reloadData();
  struct Tile {
    const char* reuse;
    double widthShare;
    const char* colour;
    double radius;
  };
  // The layout repeats after three tiles: one wide, then two halves. The colours of the halves
  // swap in the second round, so tiles 1 and 5 share E3FAEF while 2 and 4 share FFE8EC.
  const Tile tiles[] = {{"cell1", 1, "E6F6FE", 10}, {"cell2", 0.5, "E3FAEF", 20}, {"cell2", 0.5, "FFE8EC", 20},
                        {"cell1", 1, "E6F6FE", 10}, {"cell2", 0.5, "FFE8EC", 20}, {"cell2", 0.5, "E3FAEF", 20}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const auto path = ui::IndexPath::forItem(i, 0);
    // Asks the launcher for the cell instead of the grid, so tiles outside the visible area can be
    // checked too.
    const auto cell = std::dynamic_pointer_cast<keyvant::PVLauncherCollectionViewCell>(launcher->cellForItem(*grid, path));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), tiles[i].reuse);
    EXPECT_EQ(cell->viewApp.lock()->backgroundColor(), keyvant::UIColorExtension::fromHexString(tiles[i].colour));
    EXPECT_EQ(cell->viewApp.lock()->layer().cornerRadius, tiles[i].radius);
    const auto size = launcher->sizeForItem(*grid, path).value();
    // The share is taken of the full grid width with nothing subtracted for spacing, so two halves
    // fill a row exactly. Shares of 1 and 0.5 are exact in floating point, which allows a plain
    // equality.
    EXPECT_EQ(size.width, grid->bounds().width() * tiles[i].widthShare);
    EXPECT_EQ(size.height, 240.0);
  }

  // Tile 4 is scrolled into view so that it has a live cell when it is chosen. It is app E in
  // FFE8EC, whereas tile 1, at the same place in the first round, has E3FAEF; a colour chosen by
  // place within the three would fail here.
  grid->scrollToItem(ui::IndexPath::forItem(4, 0));
  ASSERT_TRUE(grid->cellForItem(ui::IndexPath::forItem(4, 0)));
  launcher->didSelectItem(*grid, ui::IndexPath::forItem(4, 0));
  drainMain();
  const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(shell->presentedViewController());
  ASSERT_TRUE(stack);
  const auto detail = std::dynamic_pointer_cast<keyvant::PVAppDetailViewController>(stack->viewControllers().front());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->viewAppDesc.lock()->backgroundColor(), keyvant::UIColorExtension::fromHexString("FFE8EC"));
  EXPECT_EQ(detail->app->app_name, "E");

  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("Install")));
  // The address may be opened after the tap has returned. Waiting for the first and then counting
  // exactly one also catches a second opening.
  pumpUntil([] { return !ui::Application::shared().openedURLs().empty(); });
  ASSERT_EQ(ui::Application::shared().openedURLs().size(), 1u);
  // Install leads to the fixed store address of PVEnvironment. App E was built with nothing but a
  // name, so no address of its own is needed.
  EXPECT_EQ(ui::Application::shared().openedURLs().front().absoluteString(), keyvant::PVEnvironment::kLauncherStoreURL);
}

TEST_F(LauncherTest, DraggingUpHidesTheTabBarOnce) {
  openApps();
  const auto bar = shell->tabBar();
  const auto frame = bar->frame();
  const auto grid = launcher->collectionApps.lock();
  // A negative y means the finger moves up. The drag begins twice, yet the bar may move down by
  // its height just once: a second move would leave it two heights down, and the single drag back
  // would not return it to the starting frame checked at the end.
  grid->panGestureRecognizer()->setTranslation({0, -30});
  for (int drag = 0; drag < 2; ++drag) {
    launcher->willBeginDragging(*grid);
    drainMain();
  }
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(bar->frame().origin.y, frame.origin.y + frame.height()) << "moved down once";
  grid->panGestureRecognizer()->setTranslation({0, 30});
  launcher->willBeginDragging(*grid);
  drainMain();
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->frame().origin.y, frame.origin.y);
}

TEST_F(LauncherTest, TheComingSoonPlaceholderPlaysItsAnimation) {
  const auto soon = scene<keyvant::PVLauncherComingSoonViewController>("PVLauncherComingSoonViewController");
  // The scene goes into a navigation controller because its title is read from the navigation bar,
  // and it is shown before the outlets are read, since they are filled when the view loads.
  showRoot(ui::NavigationController::withRootViewController(soon));
  EXPECT_EQ(soon->labelComingSoon_title.lock()->text(), "Coming soon");
  EXPECT_EQ(soon->navigationController()->navigationBar()->largeContentTitle(), "Apps");
  // The player is expected as the first subview of its host view, so a view inserted beneath it
  // would make this cast fail.
  const auto animation =
      std::dynamic_pointer_cast<ui::AnimationView>(soon->viewLottieAnimation.lock()->subviews().front());
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->animationName(), "ComingSoon");
}

// The drawer of installed apps.

TEST_F(LauncherTest, ATapOffersTheSameShortcutAndOpensTheAppsAddress) {
  openApps();
  const auto grid = drawer->collectionApps.lock();
  // The fetch does not let an app with an invalid scheme into the drawer, so this one is put there
  // by hand. Mail stays at index 0 and Broken follows at 1.
  auto broken = std::make_shared<keyvant::PVApps>();
  broken->app_name = "Broken";
  broken->redirectScheme = "bad scheme";
  drawer->setArrayApps({drawer->arrayApps().front(), broken});

  drawer->didSelectItem(*grid, ui::IndexPath::forItem(0, 0));
  const auto activity = platform::UserActivity::current();
  ASSERT_TRUE(activity);
  // None of the expected values mentions the tapped app: type, title, user info and identifier are
  // fixed texts.
  EXPECT_EQ(activity->activityType(), "com.pv.sirishortcuts.applaunch");
  EXPECT_EQ(activity->title, "Say Hi");
  EXPECT_EQ(activity->userInfo, (platform::PropertyValue::Dictionary{{"speech", platform::PropertyValue(std::string("hi"))}}));
  EXPECT_TRUE(activity->isEligibleForSearch && activity->isEligibleForPrediction);
  EXPECT_EQ(activity->persistentIdentifier, "com.pv.sirishortcuts.applaunch");
  EXPECT_EQ(drawer->view()->userActivity(), activity);
  ASSERT_EQ(ui::Application::shared().openedURLs().size(), 1u);
  EXPECT_EQ(ui::Application::shared().openedURLs().front().absoluteString(), "kelomail://");

  // Without this reset the activity of the first tap would still be current and the check below
  // would pass even if the second tap offered nothing.
  platform::UserActivity::resetCurrent();
  drawer->didSelectItem(*grid, ui::IndexPath::forItem(1, 0));
  EXPECT_TRUE(platform::UserActivity::current()) << "an invalid address still donates";
  EXPECT_EQ(ui::Application::shared().openedURLs().size(), 1u);

  platform::UserActivity::resetCurrent();
  auto facts = ui::Application::shared().device();
  // 11.4 is below the system version that offers shortcuts. The tap must still open the app, which
  // takes the count from 1 to 2.
  facts.systemVersion = "11.4";
  ui::Application::shared().setDevice(facts);
  drawer->didSelectItem(*grid, ui::IndexPath::forItem(0, 0));
  EXPECT_FALSE(platform::UserActivity::current()) << "nothing is donated before system 12";
  EXPECT_EQ(ui::Application::shared().openedURLs().size(), 2u);
}

// Each case plays a whole drag in order: the items at the start, the proposal while hovering, then
// the drop with that same proposal. The list, the reported drop and its final index are checked
// after each one.
TEST_F(LauncherTest, DropsMoveIconsWithinTheGridOnly) {
  openApps();
  const auto grid = drawer->collectionApps.lock();
  std::vector<std::shared_ptr<keyvant::PVApps>> apps;
  for (const auto* name : {"A", "B", "C", "D"}) {
    auto app = std::make_shared<keyvant::PVApps>();
    app->app_name = name;
    apps.push_back(app);
  }
  struct Case {
    const char* name;
    int from;
    // The index the drop points at, counted while the dragged icon is still in the list; empty
    // when the drop hit no item.
    std::optional<int> to;
    bool fromThisApp;
    std::vector<std::string> order;
    // Where the icon stands in the finished list, which is also the index path the coordinator
    // must be given.
    int placedAt;
  };
  // In AfterTheLast the destination 4 is one past four icons. With A taken out three remain, so
  // the furthest place is 3, and A must land there. Without a destination the icon goes to the
  // front, so D moves from 3 to 0.
  const Case cases[] = {
      {"ThirdToFirst", 2, 0, true, {"C", "A", "B", "D"}, 0},
      {"AfterTheLast", 0, 4, true, {"B", "C", "D", "A"}, 3},
      {"SamePlace", 1, 1, true, {"A", "B", "C", "D"}, 1},
      {"NoDestination", 3, std::nullopt, true, {"D", "A", "B", "C"}, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Puts the original order back, because the former case has rearranged the drawer.
    drawer->setArrayApps(apps);
    const ui::DragSession session{row.fromThisApp};
    const auto items = drawer->itemsForBeginning(*grid, session, ui::IndexPath::forItem(row.from, 0));
    ASSERT_EQ(items.size(), 1u);
    const auto destination = row.to ? std::optional(ui::IndexPath::forItem(*row.to, 0)) : std::nullopt;
    const auto proposal = drawer->dropSessionDidUpdate(*grid, session, destination);
    EXPECT_EQ(proposal.operation, ui::DropOperation::move);
    EXPECT_EQ(proposal.intent, ui::DropIntent::insertAtDestinationIndexPath);
    ui::DropCoordinator coordinator(destination, proposal, {{items.front(), ui::IndexPath::forItem(row.from, 0)}});
    drawer->performDropWith(*grid, coordinator);
    drainMain();
    EXPECT_EQ(namesOf(drawer->arrayApps()), row.order);
    ASSERT_EQ(coordinator.dropped().size(), 1u);
    EXPECT_EQ(coordinator.dropped().front().second.item(), row.placedAt);
  }

  // Text from another app is copied, not moved: nothing changes.
  drawer->setArrayApps(apps);
  const ui::DragSession outside{false};
  const auto proposal = drawer->dropSessionDidUpdate(*grid, outside, ui::IndexPath::forItem(0, 0));
  EXPECT_EQ(proposal.operation, ui::DropOperation::copy);
  // The item comes without a source index path, as there is no icon in this grid it could have
  // been lifted from.
  ui::DropCoordinator coordinator(ui::IndexPath::forItem(0, 0), proposal, {{std::make_shared<ui::DragItem>(), std::nullopt}});
  drawer->performDropWith(*grid, coordinator);
  EXPECT_EQ(namesOf(drawer->arrayApps()), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_TRUE(coordinator.dropped().empty());
  EXPECT_EQ(namesOf(account()->installedApps), std::vector<std::string>{"Mail???"}) << "a drag's order is not stored";
}

TEST_F(LauncherTest, ADragCarriesTheAppsNameAsPlainText) {
  openApps();
  const auto grid = drawer->collectionApps.lock();
  const auto items = drawer->itemsForBeginning(*grid, ui::DragSession{true}, ui::IndexPath::forItem(0, 0));
  ASSERT_EQ(items.size(), 1u);
  const auto provider = items.front()->itemProvider;
  EXPECT_EQ(provider->registeredTypeIdentifiers(), std::vector<std::string>{"public.plain-text"});
  EXPECT_EQ(provider->visibility("public.plain-text"), ui::ItemProviderVisibility::all);
  // Stays empty unless the callback runs, and it is checked straight after loadData, so the
  // provider has to deliver before that call returns.
  std::optional<platform::Data> text;
  provider->loadData("public.plain-text", [&](std::optional<platform::Data> data) { text = std::move(data); });
  ASSERT_TRUE(text);
  EXPECT_EQ(platform::stringFromData(*text), drawer->arrayApps().front()->displayName());
}

TEST_F(LauncherTest, TheDrawerStartsFromTheStoredOrderAndCollapsesTo168Points) {
  // The stored list is written before the new drawer is loaded, because that is when the drawer
  // reads it. Z before Y shows that the stored order is kept and not sorted by name.
  editAccount("1001", [](keyvant::PVUser& user) {
    for (const auto* name : {"Z", "Y"}) {
      auto app = std::make_shared<keyvant::PVApps>();
      app->app_name = name;
      user.installedApps.push_back(app);
    }
  });
  const auto fresh = scene<PVAppSearchViewController>("PVAppSearchViewController");
  fresh->loadViewIfNeeded();
  EXPECT_EQ(namesOf(fresh->arrayApps()), (std::vector<std::string>{"Z", "Y"}));
  EXPECT_EQ(fresh->collapsedDrawerHeight(34), 168);
  EXPECT_EQ(fresh->supportedDrawerPositions(),
            (std::vector{ui::DrawerPosition::partiallyRevealed, ui::DrawerPosition::open, ui::DrawerPosition::collapsed}));
}

// Home's drawer makes another account current while the Apps tab is open beneath: back on the tab,
// its drawer shows that account's installed apps, not the former account's.
TEST_F(LauncherTest, TheDrawerOfInstalledAppsFollowsASwitchOfAccount) {
  signIn("1002", false);
  // The list of apps not installed must not be empty: with nothing cached, the launcher would
  // fetch when it appears, and the server's apps could take the place of Z and Y.
  editAccount("1002", [](keyvant::PVUser& user) {
    user.installedApps = {std::make_shared<keyvant::PVApps>()};
    user.installedApps.front()->app_name = "Z";
    user.noninstalledApps = {std::make_shared<keyvant::PVApps>()};
    user.noninstalledApps.front()->app_name = "Y";
  });
  // Home was drawn for one account: it shows the strip of both once redrawn.
  shell->updateHomeScreen();
  // The tab is opened under the first account on purpose, so that the drawer already holds that
  // account's apps when the switch happens.
  openApps();
  ASSERT_EQ(namesOf(drawer->arrayApps()), std::vector<std::string>{"Mail???"});

  ASSERT_TRUE(driver.tapTab(keyvant::Localized::string("Tab_home")));
  waitUntilIdle();
  while (driver.tap(ui::ViewQuery::identifier(ui::CoachMarksController::kHintIdentifier))) drainMain();
  // Home's coach mark hints were tapped away by the loop above, so this tap can reach the strip
  // beneath them.
  const auto strip = driver.tap(ui::ViewQuery::outlet("viewMultiAccount"));
  ASSERT_TRUE(strip) << strip.failureReason() << ui::ScreenRenderer::renderKeyWindow();
  waitUntilIdle();
  // The button's identifier does not say whose account it belongs to, so the search is narrowed to
  // the row showing the second account's address.
  const auto ticked = driver.tapInRow(ui::ViewQuery::identifier("buttonTick"), "1002@kelo.test");
  ASSERT_TRUE(ticked) << ticked.failureReason() << ui::ScreenRenderer::renderKeyWindow();
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title(keyvant::Localized::string("Common_ok"))));
  waitUntilIdle();
  ASSERT_TRUE(driver.tapTab(keyvant::Localized::string("Tab_apps")));
  waitUntilIdle();

  // These are the same launcher and drawer objects that openApps picked up before the switch, so
  // the lists show that existing screens are refreshed when the tab comes back.
  EXPECT_EQ(namesOf(launcher->arrayApps), std::vector<std::string>{"Y"});
  EXPECT_EQ(namesOf(drawer->arrayApps()), std::vector<std::string>{"Z"});
}

}  // namespace
}  // namespace shellstest
