/*
 * Checks a callout screen as its loader's notifications move it between loading, loaded and
 * failed, and checks its header, attachments button and iPad margins. The tests hand the screen a
 * loader that stays quiet and post in its name from another thread, with the loader's address as
 * sender; waitUntilIdle then lets the screen catch up before expectShown compares its views with
 * the expected state. The margin tests skip the notifications: they set the device's idiom and
 * orientation, place the screen in or out of a split view and read the layout constraints. Device
 * facts are shared by the process and reset after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/Window.h"
#include "search_ui/Callouts/CalloutNotificationNames.h"
#include "search_ui/Callouts/CalloutVCData.h"
#include "search_ui/Callouts/LorraCalloutViewController.h"
#include "search_ui/Callouts/WebViewCalloutViewController.h"
#include "search_ui/SearchResults/SearchResultsErrorMessage.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::CalloutNotificationNames;
using searchkit::CalloutVCData;

// A loader that sends nothing and posts nothing by itself: the tests post for it.
std::shared_ptr<CalloutVCData> silentLoader() {
  // The service name matters: made with "lorra" instead, the same call gives a loader that has
  // already failed, which a later test relies on.
  return CalloutVCData::make({0, 1}, nullptr, "salix", nullptr);
}

// Posts as the loader does, from its network thread.
void postFromBackground(const char* name, const void* sender) {
  // The thread is joined, so the post has been delivered when this returns; work the screen moved
  // to the main thread may still be waiting, hence the waitUntilIdle after it in the tests. The
  // sender serves as an identity only.
  std::thread([name, sender] { platform::NotificationCenter::defaultCenter().post(name, sender); }).join();
}

// A wiki callout that counts how often it heard of an answer.
class CountingCallout : public searchkit::LorraCalloutViewController {
 public:
  void reloadTableView(const platform::Notification& notification) override {
    // Counts first and then runs the real handler, so the screen still reaches the state that
    // expectShown checks.
    ++reloads;
    LorraCalloutViewController::reloadTableView(notification);
  }
  int reloads = 0;
};

enum class Shown { loading, loaded, failed };
constexpr const char* kUnknownError = "Unable to process request. Please try again later.";
// The leading space is part of the text the screen shows, and the tests compare the whole string.
constexpr const char* kNoInternet = " No internet connection";

class WebViewCalloutScreen : public SearchKitFixture {
 protected:
  WebViewCalloutScreen() { startKit(searchkit::SearchKitBuildType::unspecified); }
  // These are process-wide settings; without the reset a pad or an orientation set by one test
  // would shape the screens of the next.
  ~WebViewCalloutScreen() override {
    ui::StoryboardRegistry::shared().reset();
    ui::Application::shared().setDevice({});
    platform::device::DeviceProfile::reset();
  }

  // Pushed, as the results list pushes a callout, on a navigation controller in the key window.
  template <class Screen = searchkit::LorraCalloutViewController>
  std::shared_ptr<Screen> open(std::shared_ptr<CalloutVCData> loader) {
    auto screen = std::make_shared<Screen>();
    // The loader is in place before the push, because the push loads the view and makes it appear,
    // and the screen needs its loader by then to know whose posts to follow.
    screen->calloutVCData = std::move(loader);
    navigation = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
    // Both are kept in the fixture so that they outlive this call. Opening another screen replaces
    // them, so a loop shows one case at a time.
    window = showInKeyWindow(navigation);
    navigation->pushViewController(screen, false);
    drainMain();
    return screen;
  }

  static std::shared_ptr<searchkit::SearchResultsErrorMessage> errorView(
      const searchkit::WebViewCalloutViewController& screen) {
    // Null when the table has no background view or one of another type, which the tests read as
    // no error shown.
    return std::dynamic_pointer_cast<searchkit::SearchResultsErrorMessage>(
        screen.tableView->backgroundView());
  }
  static std::string errorText(const searchkit::WebViewCalloutViewController& screen) {
    const auto view = errorView(screen);
    // Empty both without an error view and with a view that has no text; expectShown tells the two
    // apart where no failure is expected.
    return view ? view->errorMessageSubject->text().value_or("") : "";
  }
  static int sections(searchkit::WebViewCalloutViewController& screen) {
    // Reloads first, so that the count follows from the screen's present state and not from an
    // earlier load.
    screen.tableView->reloadData();
    return screen.tableView->numberOfSections();
  }
  static void expectShown(searchkit::WebViewCalloutViewController& screen, Shown shown,
                          const std::string& name) {
    // An answer after a failure is kept, but shows only after a retry.
    if (shown != Shown::failed) {
      EXPECT_EQ(screen.isResultLoaded, shown == Shown::loaded) << name;
    }
    EXPECT_EQ(screen.isErrorOcuured, shown == Shown::failed) << name;
    // The table is hidden while loading only. After a failure it stays visible, because the error
    // message is its background view.
    EXPECT_EQ(screen.tableView->isHidden(), shown == Shown::loading) << name;
    EXPECT_EQ(screen.KOSActivityContainerView->isHidden(), shown != Shown::loading) << name;
    EXPECT_EQ(screen.KOSActivityView->isAnimating(), shown == Shown::loading) << name;
    // A separate container that stays hidden in all three states, even after a failure.
    EXPECT_TRUE(screen.errorMessageContainerView->isHidden()) << name;
    // A failed screen has no sections, so no rows cover the error message behind them.
    EXPECT_EQ(sections(screen), shown == Shown::loaded ? 1 : 0) << name;
    if (shown != Shown::failed) {
      EXPECT_FALSE(errorView(screen)) << name;
    }
  }

  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<ui::Window> window;
};

// The loader's posts, from its network thread, move the screen; another loader's posts do not,
// while "no internet" counts from anyone.
TEST_F(WebViewCalloutScreen, PostsFromABackgroundThreadDriveTheStates) {
  // Whose address goes with the post: the screen's own loader, another loader that is still alive,
  // or none at all.
  enum class From { ownLoader, otherLoader, anyone };
  struct Case {
    std::string name;
    std::vector<std::pair<const char*, From>> posts;
    Shown shown;
    std::string errorText;
  };
  // The last case is the subtle one: a failure followed by an answer from the same loader still
  // shows the failure and its text, since an answer alone does not replace a failure already on
  // the screen.
  const std::vector<Case> cases = {
      {"nothing yet", {}, Shown::loading, ""},
      {"its answer", {{CalloutNotificationNames::reloadCalloutVC, From::ownLoader}}, Shown::loaded, ""},
      {"its failure",
       {{CalloutNotificationNames::unknownError, From::ownLoader}},
       Shown::failed,
       kUnknownError},
      {"no internet",
       {{CalloutNotificationNames::noInterNetError, From::anyone}},
       Shown::failed,
       kNoInternet},
      {"another callout's answer",
       {{CalloutNotificationNames::reloadCalloutVC, From::otherLoader}},
       Shown::loading,
       ""},
      {"another callout's failure",
       {{CalloutNotificationNames::unknownError, From::otherLoader}},
       Shown::loading,
       ""},
      {"an answer after its failure",
       {{CalloutNotificationNames::unknownError, From::ownLoader},
        {CalloutNotificationNames::reloadCalloutVC, From::ownLoader}},
       Shown::failed,
       kUnknownError},
  };
  // Lives through the whole loop, so its address cannot be reused by a case's own loader and
  // mistaken for it.
  const auto other = silentLoader();
  for (const auto& c : cases) {
    const auto loader = silentLoader();
    const auto screen = open(loader);
    for (const auto& [name, from] : c.posts) {
      postFromBackground(name, from == From::ownLoader     ? static_cast<const void*>(loader.get())
                               : from == From::otherLoader ? static_cast<const void*>(other.get())
                                                           : nullptr);
    }
    // The posts came from other threads; the checks below touch views and need the main thread's
    // work done.
    waitUntilIdle();
    expectShown(*screen, c.shown, c.name);
    EXPECT_EQ(errorText(*screen), c.errorText) << c.name;
  }
}

// A loader that could not make its request failed while the screen was being made: the screen
// shows the failure when it appears.
TEST_F(WebViewCalloutScreen, AFailureToldBeforeTheScreenAppearedShowsAtOnce) {
  const auto loader = CalloutVCData::make({0, 1}, nullptr, "lorra", nullptr);
  // The premise of the test: the failure is already recorded before the screen exists. Nothing is
  // posted after this, so the screen can learn of it from the loader alone.
  ASSERT_EQ(loader->lastOutcome(), CalloutVCData::Outcome::failed);
  const auto screen = open(loader);
  waitUntilIdle();
  expectShown(*screen, Shown::failed, "failed before");
  EXPECT_EQ(errorText(*screen), kUnknownError);
}

// With no loader a null sender must not pass for a match: both loader posts leave the screen
// loading, and so does a retry, which has nothing to ask. The "no internet" post is accepted
// whoever sends it, and it still gets through at the end.
TEST_F(WebViewCalloutScreen, WithoutALoaderNothingButNoInternetReachesTheScreen) {
  const auto screen = open(nullptr);
  postFromBackground(CalloutNotificationNames::reloadCalloutVC, nullptr);
  postFromBackground(CalloutNotificationNames::unknownError, nullptr);
  waitUntilIdle();
  expectShown(*screen, Shown::loading, "no loader");
  EXPECT_EQ(screen->headerLabel->text().value_or(""), "");
  EXPECT_TRUE(screen->attachmentButton->isHidden());
  screen->retryForCalloutRequest();
  waitUntilIdle();
  expectShown(*screen, Shown::loading, "retried without a loader");
  postFromBackground(CalloutNotificationNames::noInterNetError, nullptr);
  waitUntilIdle();
  EXPECT_EQ(errorText(*screen), kNoInternet);
}

// Each appearance observes again: one post runs the handler once per appearance, and the second
// run leaves the state the first made.
TEST_F(WebViewCalloutScreen, ASecondAppearanceHandlesEachPostTwiceToTheSameState) {
  const auto loader = silentLoader();
  const auto screen = open<CountingCallout>(loader);
  // open has already made the screen appear once, so this is the second appearance and adds a
  // second observation.
  screen->viewWillAppear(false);
  postFromBackground(CalloutNotificationNames::reloadCalloutVC, loader.get());
  waitUntilIdle();
  EXPECT_EQ(screen->reloads, 2);
  expectShown(*screen, Shown::loaded, "twice");
  const auto header = screen->tableView->cellForRow({0, 0});
  const auto body = screen->tableView->cellForRow({0, 1});
  ASSERT_TRUE(header);
  ASSERT_TRUE(body);
  // The same cell objects come back after a reload: the screen keeps its cells and does not build
  // new ones, which would lose what they hold.
  screen->tableView->reloadData();
  EXPECT_EQ(screen->tableView->cellForRow({0, 0}), header);
  EXPECT_EQ(screen->tableView->cellForRow({0, 1}), body);
}

TEST_F(WebViewCalloutScreen, TheSubjectHeadsTheScreenWithTheBarShown) {
  const auto loader = silentLoader();
  loader->subject = "Quarterly plan";
  const auto screen = open(loader);
  EXPECT_EQ(screen->headerLabel->text(), "Quarterly plan");
  EXPECT_EQ(screen->headerLabel->numberOfLines(), 3);
  EXPECT_EQ(screen->headerLabel->layer().cornerRadius, 6);
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  EXPECT_FALSE(navigation->navigationBar()->isTranslucent());
  EXPECT_TRUE(screen->navigationItem().leftItemsSupplementBackButton());
  EXPECT_TRUE(screen->retryButton->isHidden());
  EXPECT_TRUE(screen->errorMessage->isHidden());
  // The height the body row has here, with no answer from the loader yet.
  EXPECT_EQ(screen->contentHeights.at(searchkit::WebViewCalloutViewController::kBodyRow), 350);
}

// A callout whose table has attachments as its second section, as mail and posts have.
class AttachmentsCallout : public searchkit::WebViewCalloutViewController, public ui::TableViewDataSource {
 public:
  void viewDidLoad() override {
    WebViewCalloutViewController::viewDidLoad();
    // Comes after the base class has loaded, so that the table exists and this object has the last
    // word as its data source. shared_from_this needs the screen to be owned by a shared_ptr,
    // which open sees to.
    tableView->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(shared_from_this()));
  }
  int numberOfSections(ui::TableView&) override { return 2; }
  // Forty rows in the first section put the first attachment well below the top, so a jump to it
  // gives an offset that can be told from no scrolling.
  int numberOfRows(ui::TableView&, int) override { return 40; }
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override {
    return std::make_shared<ui::TableViewCell>();
  }
};

TEST_F(WebViewCalloutScreen, TheAttachmentsButtonShowsOnlyWhenTheResultHasAttachmentsAndJumpsToThem) {
  // An unknown answer counts as no attachments: both nullopt and false hide the button and leave
  // it without an action, and true shows it and connects it.
  for (const auto& hasAttachment : std::vector<std::optional<bool>>{std::nullopt, false, true}) {
    const auto loader = silentLoader();
    loader->hasAttachment = hasAttachment;
    const auto screen = open<AttachmentsCallout>(loader);
    const auto label = hasAttachment ? std::to_string(*hasAttachment) : "none";
    EXPECT_EQ(screen->attachmentButton->isHidden(), !hasAttachment.value_or(false)) << label;
    EXPECT_EQ(screen->attachmentButton->hasActions(ui::ControlEvent::touchUpInside),
              hasAttachment.value_or(false))
        << label;
  }
  const auto loader = silentLoader();
  loader->hasAttachment = true;
  const auto screen = open<AttachmentsCallout>(loader);
  // The loader stays silent, so the test ends the loading state itself; until then the table is
  // hidden.
  screen->hideLoadingView();
  screen->tableView->reloadData();
  // The header's attachment button is covered by another view today, out of a finger's reach: it
  // is pressed directly until it can be tapped.
  screen->attachmentButton->handleTap();
  drainMain();
  const auto firstAttachment = screen->tableView->rectForRow({1, 0});
  // The rectangle is optional and must be there before its origin is compared with the scroll
  // offset.
  ASSERT_TRUE(firstAttachment);
  EXPECT_EQ(screen->tableView->contentOffset().y, firstAttachment->origin.y);
}

// On iPad the content's side margins follow the orientation and the split view.
TEST_F(WebViewCalloutScreen, PadMarginsFollowTheOrientationAndTheSplitView) {
  using Orientation = platform::device::DeviceOrientation;
  // leading is in points for a content width of 1000; the trailing constraint is expected to be
  // its negative, which insets the content from the other side.
  struct Case {
    std::string name;
    ui::UserInterfaceIdiom idiom;
    Orientation orientation;
    bool inSplitView;
    double leading;
  };
  // Of the 1000 points passed in, landscape takes an eighth, 125, in a split view or not. Portrait
  // alone takes a twentieth, 50, and face up counts as portrait; portrait in a split view and a
  // phone get none.
  const std::vector<Case> cases = {
      {"landscape left", ui::UserInterfaceIdiom::pad, Orientation::landscapeLeft, false, 125},
      {"landscape right in a split view", ui::UserInterfaceIdiom::pad, Orientation::landscapeRight, true,
       125},
      {"portrait in a split view", ui::UserInterfaceIdiom::pad, Orientation::portrait, true, 0},
      {"portrait alone", ui::UserInterfaceIdiom::pad, Orientation::portrait, false, 50},
      {"face up alone", ui::UserInterfaceIdiom::pad, Orientation::faceUp, false, 50},
      {"a phone in landscape", ui::UserInterfaceIdiom::phone, Orientation::landscapeLeft, false, 0},
  };
  for (const auto& c : cases) {
    ui::DeviceFacts device;
    device.idiom = c.idiom;
    device.screenSize = {1024, 768};
    ui::Application::shared().setDevice(device);
    // Orientation and device are set before the screen is made, so that loading its view already
    // sees them.
    platform::device::DeviceProfile::update([&](auto& settings) { settings.orientation = c.orientation; });
    auto screen = std::make_shared<searchkit::LorraCalloutViewController>();
    auto split = std::make_shared<ui::SplitViewController>();
    if (c.inSplitView) {
      split->setViewControllers(
          {ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>()),
           ui::NavigationController::withRootViewController(screen)});
    }
    screen->view();
    // Checks the set-up itself: with a screen that failed to join the split view, the margins
    // below would belong to another case.
    ASSERT_EQ(screen->splitViewController() == split, c.inSplitView) << c.name;
    // The width given differs from the device's 1024 on purpose of the result: an eighth of 1024
    // would be 128, so 125 shows that the margin comes from this size.
    screen->updateLeftRightPadding({1000, 700});
    drainMain();
    EXPECT_EQ(ui::LayoutConstraint::constantOf(screen->contentStackViewLeadingContraint), c.leading)
        << c.name;
    EXPECT_EQ(ui::LayoutConstraint::constantOf(screen->contentStackViewTrainlingContraint), -c.leading)
        << c.name;
  }
}

// When the split view hides its results column, the callout takes margins of its own width; shown
// again, it has none and offers the column's button.
TEST_F(WebViewCalloutScreen, TheSplitViewsDisplayModeSetsThePadMargins) {
  using Orientation = platform::device::DeviceOrientation;
  struct Case {
    std::string name;
    Orientation orientation;
    ui::SplitViewDisplayMode mode;
    // A share of the callout's own width: a view 800 wide would get 100 at 0.125 and 40 at 0.05.
    double leadingPerWidth;
  };
  const std::vector<Case> cases = {
      {"hidden in landscape", Orientation::landscapeRight, ui::SplitViewDisplayMode::primaryHidden, 0.125},
      {"hidden in portrait", Orientation::portrait, ui::SplitViewDisplayMode::primaryHidden, 0.05},
      {"all visible", Orientation::landscapeLeft, ui::SplitViewDisplayMode::allVisible, 0},
      {"overlay", Orientation::portrait, ui::SplitViewDisplayMode::primaryOverlay, 0},
  };
  ui::DeviceFacts pad;
  pad.idiom = ui::UserInterfaceIdiom::pad;
  pad.screenSize = {1024, 768};
  ui::Application::shared().setDevice(pad);
  for (const auto& c : cases) {
    platform::device::DeviceProfile::update([&](auto& settings) { settings.orientation = c.orientation; });
    auto screen = std::make_shared<searchkit::LorraCalloutViewController>();
    auto results = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
    auto split = std::make_shared<ui::SplitViewController>();
    // Starts in a mode other than the one under test, so that setting the mode below is a real
    // change.
    split->setPreferredDisplayMode(c.mode == ui::SplitViewDisplayMode::primaryHidden
                                       ? ui::SplitViewDisplayMode::allVisible
                                       : ui::SplitViewDisplayMode::primaryHidden);
    split->setViewControllers({results, ui::NavigationController::withRootViewController(screen)});
    screen->view();
    ASSERT_EQ(screen->splitViewController(), split) << c.name;
    drainMain();
    // Clears the left button that the set-up may have placed, so one found later was put there by
    // the mode change.
    screen->navigationItem().setLeftBarButtonItem(nullptr);
    split->setPreferredDisplayMode(c.mode);
    // Read after the mode change, because showing or hiding the results column may alter the
    // callout's width.
    const double width = screen->view()->bounds().width();
    EXPECT_DOUBLE_EQ(ui::LayoutConstraint::constantOf(screen->contentStackViewLeadingContraint),
                     c.leadingPerWidth * width)
        << c.name;
    EXPECT_DOUBLE_EQ(ui::LayoutConstraint::constantOf(screen->contentStackViewTrainlingContraint),
                     -c.leadingPerWidth * width)
        << c.name;
    EXPECT_EQ(results->title(), "Search Results") << c.name;
    // Checked for emptiness before the front is read; with the column hidden, the split view's
    // button must not lead the list.
    const auto& left = screen->navigationItem().leftBarButtonItems();
    EXPECT_EQ(!left.empty() && left.front() == split->displayModeButtonItem(),
              c.mode != ui::SplitViewDisplayMode::primaryHidden)
        << c.name;
  }
}

}  // namespace
}  // namespace searchkittest
