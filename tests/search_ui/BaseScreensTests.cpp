/*
 * Checks how the kit's base screens style the navigation bar they are pushed onto: colours, title
 * attributes, bar style, back titles and the status bar. Each test pushes a screen onto one
 * navigation controller with a plain host screen at its root, then reads the bar, which outlives
 * the screen. Because of that, several tests first put foreign values on the bar, so that a value
 * the screen failed to write shows up. The results also depend on the theme service, the kit's
 * configuration and the system version, which are shared by the process and put back or started
 * anew around the tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "search_ui/Base/KSCollectionViewController.h"
#include "search_ui/Base/KSTableViewController.h"
#include "search_ui/Base/KSViewController.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SystemVersion.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::KSQueryBaseController;
using searchkit::KSViewController;

// Bar colours may differ by appearance, so the tests resolve them once with each of these before
// comparing them with plain colours.
const ui::TraitCollection kBaseScreensLight{ui::UserInterfaceStyle::light};
const ui::TraitCollection kBaseScreensDark{ui::UserInterfaceStyle::dark};

class BaseScreensTest : public SearchKitFixture {
 protected:
  // The application is reset before the kit starts and the window appears, and the drain lets the
  // host screen finish appearing. Without it, work left from the root screen could mix with the
  // first push.
  BaseScreensTest() {
    ui::Application::shared().reset();
    startKit(searchkit::SearchKitBuildType::unspecified);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    drainMain();
  }
  ~BaseScreensTest() override {
    // Some tests set a dark theme on the shared service, which would otherwise colour the bars of
    // whatever test runs next.
    searchkit::ThemeService::sharedInstance().setTheme(std::make_shared<searchkit::ThemeService::NormalTheme>());
    ui::Application::shared().reset();
  }

  // The bar is styled while the screen appears, so the drain has to come before a test reads the
  // bar.
  void push(const std::shared_ptr<ui::ViewController>& screen) {
    navigation->pushViewController(screen, false);
    drainMain();
  }
  std::shared_ptr<searchkit::SearchKitConfig> config() const {
    return searchkit::KeloSearchKit::sharedInstance()->searchKitConfig();
  }
  const std::shared_ptr<ui::NavigationBar>& bar() const { return navigation->navigationBar(); }

  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  // Built from `host`, which therefore has to stay declared above it: members are initialised in
  // the order of their declaration.
  std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::withRootViewController(host);
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
};

struct QueryBarCase {
  // Whether the query screen takes the theme's colour for its bar or the background of the screen.
  bool themedSuggestionBar;
  // 0xRRGGBB as resolved in light and dark appearance.
  ui::Color barLight;
  // Without the theme colour this is a near black, 0x0F0F0F; with it, plain black.
  ui::Color barDark;
  ui::Color buttonsLight;
  ui::Color buttonsDark;
};

// The switch is read when a screen is pushed, so each pass sets it first and pushes a new query
// screen.
TEST_F(BaseScreensTest, QueryScreenTakesTheScreenBackgroundOrTheThemeColourByTheSwitch) {
  const std::vector<QueryBarCase> cases = {
      {false, ui::Color::white(), searchkit::colorFromRGB(0x0F0F0F), ui::Color::gray(), ui::Color::white()},
      {true, searchkit::colorFromRGB(0x3D9AF0), ui::Color::black(), ui::Color::white(), ui::Color::white()},
  };
  for (const auto& c : cases) {
    searchkit::KeloSearchKit::sharedInstance()->setSuggestionNavColorAsThemeColor(c.themedSuggestionBar);
    // All four attributes are filled beforehand, the link and the last flag included, so the
    // comparison below fails if the screen merges its title attributes into the old ones instead
    // of replacing them.
    bar()->setTitleTextAttributes({ui::Font::systemFont(9), ui::Color::red(), "link", true});
    auto query = std::make_shared<KSQueryBaseController>();
    push(query);
    ASSERT_TRUE(bar()->barTintColor());
    EXPECT_EQ(bar()->barTintColor()->resolved(kBaseScreensLight), c.barLight) << c.themedSuggestionBar;
    EXPECT_EQ(bar()->barTintColor()->resolved(kBaseScreensDark), c.barDark) << c.themedSuggestionBar;
    // The view behind the bar takes the bar's colour too.
    EXPECT_EQ(navigation->view()->backgroundColor()->resolved(kBaseScreensDark), c.barDark);
    ASSERT_TRUE(bar()->tintColor());
    EXPECT_EQ(bar()->tintColor()->resolved(kBaseScreensLight), c.buttonsLight) << c.themedSuggestionBar;
    EXPECT_EQ(bar()->tintColor()->resolved(kBaseScreensDark), c.buttonsDark) << c.themedSuggestionBar;
    EXPECT_FALSE(bar()->isTranslucent());
    // The last two attributes are empty on purpose: they must have been cleared from the values
    // set above.
    const ui::TextAttributes title{searchkit::ThemeService::NormalTheme().navigationTitleFont(), ui::Color::white(),
                                   std::nullopt, std::nullopt};
    EXPECT_EQ(bar()->titleTextAttributes(), title) << "exactly the colour and the font";
    EXPECT_EQ(query->preferredStatusBarStyle(), ui::StatusBarStyle::automatic);
    // Back to the host, so that the next pass pushes onto a stack of one.
    navigation->popToRootViewController(false);
    drainMain();
  }
}

TEST_F(BaseScreensTest, PlainScreenTakesTheThemeBarAndTheHostButtonColour) {
  // Kept in a variable because the theme is changed again further down, while the service is using
  // it.
  auto dark = std::make_shared<searchkit::ThemeService::DarkTheme>();
  searchkit::ThemeService::sharedInstance().setTheme(dark);
  // The host's button colour wins over the theme's, while the bar itself keeps the theme's
  // 0x404040.
  config()->getSearchKitNavigationBarConfig()->setNavigationBarButtonTintColor(ui::Color::green());
  push(std::make_shared<KSViewController>());
  EXPECT_EQ(bar()->barTintColor(), searchkit::colorFromRGB(0x404040));
  EXPECT_EQ(navigation->view()->backgroundColor(), searchkit::colorFromRGB(0x404040));
  EXPECT_EQ(bar()->tintColor(), ui::Color::green());
  EXPECT_EQ(bar()->titleTextAttributes().font, ui::Font::boldSystemFont(18));

  // A theme without a bar colour leaves the bar to the host's theme colour.
  dark->setNavigationBarTintColor(std::nullopt);
  config()->setSearchKitThemeColor(ui::Color::orange());
  // The service holds the same theme object, so the cleared bar colour counts from this push on
  // without setting the theme again. The bar then falls back to the orange of the configuration.
  push(std::make_shared<KSViewController>());
  EXPECT_EQ(bar()->barTintColor(), ui::Color::orange());
}

TEST_F(BaseScreensTest, BackTitlesGoWhenTheHostAsksExceptOnTheHostScreen) {
  // Opening the search once tells the kit which screen is the host's. The search screen is then
  // popped, so the test goes on from the host with that knowledge kept.
  searchkit::KeloSearchKit::sharedInstance()->openSearchUI(host, nullptr);
  navigation->popToRootViewController(false);
  drainMain();
  config()->getSearchKitNavigationBarConfig()->setBackButtonAvailability(false);
  auto kit = std::make_shared<KSViewController>();
  push(kit);
  // The kit's screen makes itself the navigation's delegate, which is how it gets to change the
  // back item of screens pushed after it.
  EXPECT_EQ(navigation->delegate(), kit);
  // A plain platform screen, so the empty back title can come only from the kit's delegate and not
  // from the screen itself.
  auto next = std::make_shared<ui::ViewController>();
  push(next);
  ASSERT_TRUE(next->navigationItem().backBarButtonItem());
  EXPECT_EQ(next->navigationItem().backBarButtonItem()->title(), "");
  EXPECT_EQ(next->navigationItem().backBarButtonItem()->style(), ui::BarButtonItemStyle::plain);
  navigation->popToRootViewController(false);
  drainMain();
  // Going back shows the host while the kit's delegate is in place, and that one screen is left
  // out.
  EXPECT_FALSE(host->navigationItem().backBarButtonItem()) << "the host's own screen keeps its back item";

  config()->getSearchKitNavigationBarConfig()->setBackButtonAvailability(true);
  auto kept = std::make_shared<ui::ViewController>();
  // With back titles allowed again, a new kit screen becomes the delegate and leaves the back item
  // of the next screen unset.
  push(std::make_shared<KSViewController>());
  push(kept);
  EXPECT_FALSE(kept->navigationItem().backBarButtonItem());
}

TEST_F(BaseScreensTest, BelowSystemThirteenTheBarStyleFollowsTheScreensFlag) {
  setSystemVersion("12.4");
  // The flag is left at its default here, which gives the black bar and light content; the query
  // screen below sets it and gets the standard bar.
  auto plain = std::make_shared<KSViewController>();
  push(plain);
  EXPECT_EQ(bar()->barStyle(), ui::NavigationBar::BarStyle::black);
  EXPECT_EQ(plain->preferredStatusBarStyle(), ui::StatusBarStyle::lightContent);
  auto query = std::make_shared<KSQueryBaseController>();
  // Set before the push, since the bar style is written while the screen appears.
  query->setIsLightStatusBar(true);
  push(query);
  EXPECT_EQ(bar()->barStyle(), ui::NavigationBar::BarStyle::standard);
  EXPECT_EQ(query->preferredStatusBarStyle(), ui::StatusBarStyle::automatic);
  EXPECT_EQ(bar()->tintColor(), ui::Color::gray()) << "below 13 the light member";

  setSystemVersion("13.0");
  // The previous push left the bar standard. Black is put there by hand, so that any write by the
  // screen from system 13 on would show.
  bar()->setBarStyle(ui::NavigationBar::BarStyle::black);
  push(std::make_shared<KSQueryBaseController>());
  EXPECT_EQ(bar()->barStyle(), ui::NavigationBar::BarStyle::black) << "left alone from 13 on";
}

// Two rounds, because the query screen has to restyle a bar that the host has changed again after
// the first search was closed.
TEST_F(BaseScreensTest, EachOpeningOfTheSearchRestylesTheHostBarThroughTheQueryScreen) {
  const auto kit = searchkit::KeloSearchKit::sharedInstance();
  kit->setSuggestionNavColorAsThemeColor(false);
  const ui::TextAttributes title{searchkit::ThemeService::NormalTheme().navigationTitleFont(), ui::Color::white(),
                                 std::nullopt, std::nullopt};
  for (int opening = 1; opening <= 2; ++opening) {
    // The host's own styling, which the search replaces.
    bar()->setBarTintColor(ui::Color::red());
    bar()->setTintColor(ui::Color::red());
    bar()->setTitleTextAttributes({ui::Font::systemFont(9), ui::Color::red(), "link", true});
    kit->openSearchUI(host, nullptr);
    // The search screen may come up over several turns of the main queue, so the test waits for
    // quiet before it asks for the top screen.
    waitUntilIdle();
    const auto query = std::dynamic_pointer_cast<searchkit::SearchQueryViewController>(navigation->topViewController());
    ASSERT_TRUE(query) << opening;
    ASSERT_TRUE(bar()->barTintColor());
    EXPECT_EQ(bar()->barTintColor()->resolved(kBaseScreensLight), ui::Color::white()) << opening;
    EXPECT_EQ(bar()->barTintColor()->resolved(kBaseScreensDark), searchkit::colorFromRGB(0x0F0F0F)) << opening;
    ASSERT_TRUE(bar()->tintColor());
    EXPECT_EQ(bar()->tintColor()->resolved(kBaseScreensLight), ui::Color::gray()) << opening;
    EXPECT_EQ(bar()->tintColor()->resolved(kBaseScreensDark), ui::Color::white()) << opening;
    EXPECT_EQ(bar()->titleTextAttributes(), title) << opening;
    // The back press has to end on the host, or the second round would open the search from the
    // wrong stack.
    query->didPressBack();
    drainMain();
    ASSERT_EQ(navigation->topViewController(), host);
  }
}

// Unlike the plain and query screens, these two take the button colour, the translucency and the
// whole title style from the theme.
TEST_F(BaseScreensTest, TableAndCollectionScreensStyleTheBarFromTheThemeAlone) {
  auto dark = std::make_shared<searchkit::ThemeService::DarkTheme>();
  searchkit::ThemeService::sharedInstance().setTheme(dark);
  const ui::TextAttributes title{dark->navigationTitleFont(), dark->navigationTitleColor(), std::nullopt, std::nullopt};
  const std::vector<std::shared_ptr<ui::ViewController>> screens = {
      std::make_shared<searchkit::KSTableViewController>(ui::TableViewStyle::grouped),
      std::make_shared<searchkit::KSCollectionViewController>()};
  for (const auto& screen : screens) {
    bar()->setTitleTextAttributes({ui::Font::systemFont(9), ui::Color::red(), "link", true});
    push(screen);
    EXPECT_EQ(bar()->barTintColor(), searchkit::colorFromRGB(0x404040)) << screen->displayName();
    EXPECT_EQ(navigation->view()->backgroundColor(), searchkit::colorFromRGB(0x404040));
    EXPECT_EQ(bar()->tintColor(), dark->navigationBarButtonColor());
    EXPECT_EQ(bar()->isTranslucent(), dark->navigationBarTranslucent());
    EXPECT_EQ(bar()->titleTextAttributes(), title) << "exactly the colour and the font";
    // Each of these screens becomes the navigation's delegate, as the plain kit screen does. The
    // cast is needed because the delegate is compared through its own interface.
    EXPECT_EQ(navigation->delegate(), std::dynamic_pointer_cast<ui::NavigationControllerDelegate>(screen));
    navigation->popToRootViewController(false);
    drainMain();
  }
  const auto table = std::dynamic_pointer_cast<searchkit::KSTableViewController>(screens[0]);
  // The style handed to the constructor has to reach the table view.
  EXPECT_EQ(table->tableView()->style(), ui::TableViewStyle::grouped);
}

// The same set-up as for the plain kit screen, with the opposite outcome: there the host keeps its
// back item, here it gets one with an empty title.
TEST_F(BaseScreensTest, TableAndCollectionDelegatesDropTheBackTitleOfTheHostScreenToo) {
  searchkit::KeloSearchKit::sharedInstance()->openSearchUI(host, nullptr);
  navigation->popToRootViewController(false);
  drainMain();
  config()->getSearchKitNavigationBarConfig()->setBackButtonAvailability(false);
  for (const auto& kit : std::vector<std::shared_ptr<ui::ViewController>>{
           std::make_shared<searchkit::KSTableViewController>(), std::make_shared<searchkit::KSCollectionViewController>()}) {
    // Cleared on each round, or the item the table screen put there would let the collection
    // screen pass without doing anything.
    host->navigationItem().setBackBarButtonItem(nullptr);
    push(kit);
    navigation->popToRootViewController(false);
    drainMain();
    ASSERT_TRUE(host->navigationItem().backBarButtonItem()) << kit->displayName();
    EXPECT_EQ(host->navigationItem().backBarButtonItem()->title(), "");
  }
}

TEST_F(BaseScreensTest, BelowSystemThirteenTheCollectionAlwaysAsksForLightContent) {
  setSystemVersion("12.4");
  auto table = std::make_shared<searchkit::KSTableViewController>();
  // The table reads its flag the other way round from the query screen: false gives the standard
  // bar, true the black one.
  table->setIsLightStatusBar(false);
  push(table);
  EXPECT_EQ(bar()->barStyle(), ui::NavigationBar::BarStyle::standard);
  EXPECT_EQ(table->preferredStatusBarStyle(), ui::StatusBarStyle::automatic);
  table->setIsLightStatusBar(true);
  // The screen has already appeared, so the changed flag reaches the bar through this call.
  table->configureStatusbar();
  EXPECT_EQ(bar()->barStyle(), ui::NavigationBar::BarStyle::black);

  // The table left the bar black, which is also the result expected of the collection. Starting
  // from standard shows that the collection wrote it.
  bar()->setBarStyle(ui::NavigationBar::BarStyle::standard);
  auto collection = std::make_shared<searchkit::KSCollectionViewController>();
  push(collection);
  EXPECT_EQ(bar()->barStyle(), ui::NavigationBar::BarStyle::black);
  EXPECT_EQ(collection->preferredStatusBarStyle(), ui::StatusBarStyle::lightContent);
  // The same collection object now answers differently, so the system version is read at each call
  // and not kept from when the screen was made.
  setSystemVersion("13.0");
  EXPECT_EQ(collection->preferredStatusBarStyle(), ui::StatusBarStyle::automatic) << "the platform's from 13";
}

}  // namespace
}  // namespace searchkittest
