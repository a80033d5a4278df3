/*
 * Tests the behaviour that callout screens inherit from their bases: the more button, background
 * and navigation bar, closing what they present, the web view's spinner, and loading from a
 * storyboard. Small subclasses stand in for real callouts and are mostly shown in a key window,
 * with drainMain letting queued main work finish before the checks. The storyboard tests swap
 * scenes in a registry shared by the process, so the fixture resets it when each test ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/StoreProductViewController.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/web/WebView.h"
#include "search_ui/Callouts/AbstractCalloutViewController.h"
#include "search_ui/Callouts/BaseWebViewCalloutViewController.h"
#include "search_ui/Callouts/CalloutStoryboards.h"
#include "search_ui/Callouts/HelpaCalloutViewController.h"
#include "search_ui/Callouts/NoPreViewVC.h"
#include "search_ui/Callouts/QuilloCalloutViewController.h"
#include "search_ui/Callouts/WebViewCalloutViewController.h"
#include "search_ui/ThemeService.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;

// The two counters tell the handlers apart, so a test can see which one a tap reached and not
// merely that something was called.
class PlainCallout : public searchkit::AbstractCalloutViewController {
 public:
  void more() { ++moreTaps; }
  void other() { ++otherTaps; }
  int moreTaps = 0;
  int otherTaps = 0;
};

// As the callouts that offer the more button do, it shows the bar the button sits in.
class BarredCallout : public PlainCallout {
 public:
  // The base has to run first, since it hides the bar and would undo this line if called
  // afterwards. Without a navigation controller there is no bar to show.
  void viewWillAppear(bool animated) override {
    PlainCallout::viewWillAppear(animated);
    if (const auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
  }
};

// Adds nothing of its own; it makes the table variant of the base available, whose table needs the
// theme colour as well as its view.
class TableCallout : public searchkit::AbstractCalloutTableViewController {};

class CalloutScreenBases : public SearchKitFixture {
 protected:
  CalloutScreenBases() { startKit(searchkit::SearchKitBuildType::unspecified); }
  // Some tests leave replaced scenes in the shared registry, and these must not be found by the
  // tests that follow.
  ~CalloutScreenBases() override { ui::StoryboardRegistry::shared().reset(); }

  // Dynamic colours compare by identity: compare what they show.
  static ui::Color::Components themeBackground() {
    return searchkit::ThemeService::sharedInstance().theme()->viewBackGroundColor().components();
  }
  // A view without a background stays an empty optional, which compares unequal to the theme
  // colour, so the check fails cleanly instead of reading a missing value.
  static std::optional<ui::Color::Components> shown(const std::optional<ui::Color>& color) {
    if (!color) return std::nullopt;
    return color->components();
  }
};

// Adding a button replaces the list, so there is still one item, and the tap must reach the
// handler given last. The item has an image and no title, which is why the tap looks for it by the
// image's name.
TEST_F(CalloutScreenBases, TheMoreButtonIsReplacedByASecondOne) {
  const auto screen = std::make_shared<BarredCallout>();
  screen->addRightNavigaitonButton(&PlainCallout::more);
  screen->addRightNavigaitonButton(&PlainCallout::other);
  const auto& items = screen->navigationItem().rightBarButtonItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->style(), ui::BarButtonItemStyle::done);
  ASSERT_TRUE(items[0]->image());
  EXPECT_EQ(items[0]->image()->name(), "searchsdk-more");
  EXPECT_FALSE(items[0]->title());
  const auto window = showInKeyWindow(ui::NavigationController::withRootViewController(screen));
  drainMain();
  const auto tapped = ui::ScreenDriver().tap(ui::ViewQuery::any("searchsdk-more"));
  ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  EXPECT_EQ(screen->moreTaps, 0);
  EXPECT_EQ(screen->otherTaps, 1);
}

// The screen is pushed onto a root because the back swipe needs a screen beneath to return to.
TEST_F(CalloutScreenBases, InANavigationControllerTheBarHidesAndTheBackSwipeWins) {
  const auto screen = std::make_shared<PlainCallout>();
  const auto navigation =
      ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
  showInKeyWindow(navigation);
  navigation->pushViewController(screen, false);
  drainMain();

  EXPECT_EQ(shown(screen->view()->backgroundColor()), themeBackground());
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  const auto& swipe = navigation->interactivePopGestureRecognizer();
  EXPECT_TRUE(swipe->isEnabled());
  // The hidden bar takes its back button with it, so the swipe must stay usable. The screen is
  // cast to the delegate interface so that both sides of the comparison have the same pointer
  // type.
  ASSERT_EQ(swipe->delegate(), std::dynamic_pointer_cast<ui::GestureRecognizerDelegate>(screen));
  ui::TapGestureRecognizer content;
  // A true answer makes the content's recognizer wait until the swipe has failed, so a gesture
  // that both could take goes to the swipe.
  EXPECT_TRUE(swipe->delegate()->shouldBeRequiredToFailBy(*swipe, content));
}

// Covers a callout shown directly in a window: the setup that hides the bar and adjusts the swipe
// has to cope with a null navigation controller and still apply the colours.
TEST_F(CalloutScreenBases, WithoutANavigationControllerTheScreenStillShows) {
  const auto screen = std::make_shared<TableCallout>();
  showInKeyWindow(screen);
  drainMain();
  EXPECT_EQ(shown(screen->tableView()->backgroundColor()), themeBackground());
  EXPECT_EQ(shown(screen->view()->backgroundColor()), themeBackground());
  EXPECT_FALSE(screen->navigationController());
}

TEST_F(CalloutScreenBases, TheStorePageAndTheComposerCloseWhenDone) {
  const auto screen = std::make_shared<PlainCallout>();
  showInKeyWindow(screen);
  const auto product = std::make_shared<ui::StoreProductViewController>();
  product->setDelegate(screen);
  screen->present(product, false);
  drainMain();
  // Finishing tells the delegate, and the screen as delegate dismisses the page; the drain lets
  // the dismissal complete before it is checked.
  product->finish();
  drainMain();
  EXPECT_FALSE(screen->presentedViewController());

  // The composer must close whatever the outcome. Both rounds also pass an error, so an error must
  // not keep it open either.
  for (const auto result : {ui::MailComposeResult::sent, ui::MailComposeResult::failed}) {
    const auto composer = std::make_shared<ui::MailComposeViewController>();
    composer->setMailComposeDelegate(screen);
    screen->present(composer, false);
    drainMain();
    composer->finish(result, platform::Error("MFMailComposeErrorDomain", 1));
    drainMain();
    EXPECT_FALSE(screen->presentedViewController());
  }
}

// The load callbacks are called by hand with a web view outside the screen, so no page has to
// load. Starting leaves the spinner turning; finishing both stops it and takes its container out
// of the view tree.
TEST_F(CalloutScreenBases, TheWebViewBaseDropsItsSpinnerOnceLoaded) {
  const auto screen = std::make_shared<searchkit::BaseWebViewCalloutViewController>();
  const auto& spinner = screen->activityIndicator;
  screen->view()->addSubview(spinner.container);
  spinner.container->addSubview(spinner.activityIndicator);
  spinner.activityIndicator->startAnimating();
  platform::web::WebView webView;
  screen->webViewDidStartLoad(webView);
  EXPECT_TRUE(spinner.activityIndicator->isAnimating());
  screen->webViewDidFinishLoad(webView);
  EXPECT_FALSE(spinner.activityIndicator->isAnimating());
  EXPECT_FALSE(spinner.container->superview());
}

TEST_F(CalloutScreenBases, ThePlaceholderShowsItsMessageOnlyFromItsOwnScene) {
  const auto placeholder = searchkit::NoPreViewVC::vcFromStoryBoard();
  ASSERT_TRUE(placeholder);
  // The message is set before the view loads, and the label takes it over during loading. The
  // label is an outlet, so it can be read once loadViewIfNeeded has run.
  placeholder->message = "No preview";
  placeholder->loadViewIfNeeded();
  EXPECT_EQ(placeholder->messageLabel.lock()->text(), "No preview");

  const auto empty = searchkit::NoPreViewVC::vcFromStoryBoard();
  empty->loadViewIfNeeded();
  // Without a message the label may hold either no text or an empty one; both show nothing.
  EXPECT_EQ(empty->messageLabel.lock()->text().value_or(""), "");

  auto& registry = ui::StoryboardRegistry::shared();
  // The initial scene is now a plain view controller under the same storyboard name. The loader
  // must answer null for a scene of another type, so callers have to check the result.
  registry.reset();
  registry.registerScene(searchkit::NoPreViewVC::kStoryboardName, "Other",
                         [](const ui::Storyboard&) { return std::make_shared<ui::ViewController>(); });
  registry.setInitialScene(searchkit::NoPreViewVC::kStoryboardName, "Other");
  EXPECT_FALSE(searchkit::NoPreViewVC::vcFromStoryBoard());
}

// The concrete callouts are made from the scene of WebViewCalloutViewController, not from scenes
// of their own. When that scene holds some other controller, both of them must come back as none.
TEST_F(CalloutScreenBases, AConcreteCalloutTakesOverTheSharedSceneOrIsNone) {
  const auto helpa = searchkit::HelpaCalloutViewController::vcInstanceFromStoryboard();
  ASSERT_TRUE(helpa);
  EXPECT_TRUE(helpa->activityIndicator.container) << "its own fields start fresh";

  auto& registry = ui::StoryboardRegistry::shared();
  registry.reset();
  registry.registerScene(searchkit::CalloutStoryboards::storyboardName("WebViewCalloutViewController"),
                         "Other",
                         [](const ui::Storyboard&) { return std::make_shared<ui::ViewController>(); });
  registry.setInitialScene(searchkit::CalloutStoryboards::storyboardName("WebViewCalloutViewController"),
                           "Other");
  EXPECT_FALSE(searchkit::HelpaCalloutViewController::vcInstanceFromStoryboard());
  EXPECT_FALSE(searchkit::QuilloCalloutViewController::vcInstanceFromStoryboard());
}

}  // namespace
}  // namespace searchkittest
