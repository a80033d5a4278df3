/*
 * Drives the sessions map screen against a test server, and checks how the cards in the strip, the
 * numbered pins, the map region and the empty state follow the fetched sessions. A test seeds the
 * server first and then calls openMap, which presents the screen and returns once the fetch has
 * been answered. Sign-out goes through a confirmation pop-up, the server and a toast, so tests
 * wait for each stage before they look at the result. Further tests cover a fetch repeated on
 * reappearing, a failed fetch, the coach mark, and an answer that arrives after the screen has
 * been released.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/PVPopUpAlertController.h"
#include "app/PVSession.h"
#include "app/PVSessionCollectionViewCell.h"
#include "app/PVSessionsMapController.h"
#include "app/PVUIUtil.h"
#include "app/UIStoryboardExtension.h"
#include "platform/foundation/ActivityTracker.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/maps/MapView.h"
#include "platform/ui/AnimationView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/signout/SignOutFixture.h"
#include "tests/support/ShownView.h"

namespace signouttest {
namespace {

using keyvant::PVSessionsMapController;
using Kind = localkelo::ActiveSession::Kind;
namespace ui = platform::ui;
namespace maps = platform::maps;

// Signs in one account and registers a second device for it, but adds no sessions. Each test seeds
// its own, so that the empty state can be tested too.
class SessionsMapTest : public SignOutFixture {
 protected:
  void SetUp() override {
    signInAccount("1001", {.mfa = true, .primary = true});
    // The coach mark's overlay takes the taps; its own test shows it.
    platform::UserDefaults::standard().set(platform::PropertyValue(true), "Coach_Sessions_List_Icon");
    // The token is the one that session m1 carries in seedRoad, so that session belongs to a
    // device the server knows.
    localkelo::DeviceSeed tablet{"1001", "dt-tablet", "push-tablet", publicKeyOfThisDevice()};
    server().registerDevice(tablet);
  }

  // Four sessions, newest first. Only w1 and m1 have coordinates, so four cards go with two pins,
  // which lets a test tell a pin numbered by its card from one numbered by counting pins. The
  // session m0 carries this device's own token and is the current one.
  void seedRoad() {
    server().addSession({"1001", Kind::web, "w1", "", "", "",
                         R"({"created_time":4000,"location":"Chennai","created_time_elapsed":"1 hour ago",
                             "ip_info":{"LATITUDE":"13.08","LONGITUDE":"80.27"},"device_info":{"device_name":"Desk"},
                             "browser_info":{"browser_name":"firefox"}})"});
    server().addSession({"1001", Kind::connectedApp, "t1", "", "", "", R"({"created_time":3000,"client_name":"acme"})"});
    server().addSession({"1001", Kind::mobileApp, "m1", "cl-mail", "kelo mail", "dt-tablet",
                         R"({"created_time":2000,"ip_info":{"LATITUDE":"19.07","LONGITUDE":"72.87"},
                             "device_info":{"device_name":"Tablet"}})"});
    server().addSession({"1001", Kind::mobileApp, "m0", "cl-mail", "kelo mail", deviceTokenOf("1001"),
                         R"({"created_time":1000,"device_info":{"device_name":"This phone"}})"});
  }

  std::shared_ptr<PVSessionsMapController> openMap() {
    auto map = keyvant::UIStoryboardExtension::instantiate<PVSessionsMapController>("PVSessionsViewController");
    stack = ui::NavigationController::withRootViewController(map);
    appRoot()->present(stack, false);
    waitForFetch();
    return map;
  }

  // The fetch has answered once the overlay over the screen is gone.
  void waitForFetch() {
    pumpUntil([] {
      // Waits while there is no overlay yet as well as while it is on screen. An overlay left over
      // from an earlier fetch already meets the condition, so before waiting for a second fetch a
      // test must make sure that its request has gone out.
      const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
      return overlay && !overlay->superview();
    });
    drainMain();
  }

  // Returns one entry for each pin, in the order of the map's annotations. A pin without a label
  // gives an empty string and is not skipped, so the length always equals the number of pins.
  static std::vector<std::string> pinNumbers(PVSessionsMapController& map) {
    std::vector<std::string> numbers;
    const auto view = map.mapView.lock();
    for (const auto& pin : view->annotations()) {
      const auto label = std::dynamic_pointer_cast<ui::Label>(view->viewFor(pin)->viewWithTag(1));
      numbers.push_back(label ? label->text().value_or("") : "");
    }
    return numbers;
  }

  static std::shared_ptr<keyvant::PVSessionCollectionViewCell> card(PVSessionsMapController& map, int index) {
    // The strip shows a few cards at a time.
    const auto strip = map.collectionSessions.lock();
    // A cell outside the visible part of the strip may not exist, so the card is scrolled into
    // view before it is asked for.
    strip->scrollToItem(ui::IndexPath{0, index});
    return std::dynamic_pointer_cast<keyvant::PVSessionCollectionViewCell>(strip->cellForItem(ui::IndexPath{0, index}));
  }

  // Null while the topmost screen is something else, which lets the tests use it as the condition
  // to wait for.
  std::shared_ptr<keyvant::PVPopUpAlertController> popUp() const {
    return std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(screen.topMostScreen());
  }

  std::shared_ptr<ui::NavigationController> stack;
};

TEST_F(SessionsMapTest, NumbersThePinsByCardAndCentresOnTheFirst) {
  seedRoad();
  const auto map = openMap();
  ASSERT_EQ(map->arraySessions.size(), 4u);
  // The numbers are card positions counted from 1: w1 is on card 1 and m1 on card 3. Cards 2 and 4
  // have no coordinates and leave a gap in the numbering.
  EXPECT_EQ(pinNumbers(*map), (std::vector<std::string>{"1", "3"}));
  const auto view = map->mapView.lock();
  EXPECT_EQ(view->region(), (maps::CoordinateRegion{{13.08, 80.27}, 10'000, 10'000}));
  ASSERT_EQ(view->selectedAnnotations().size(), 1u);
  // The selected pin must be the very annotation object held by the first session, not an equal
  // one.
  EXPECT_EQ(view->selectedAnnotations()[0], map->arraySessions[0]->annotation);
  EXPECT_TRUE(map->imageNoSession.lock()->isHidden());
  EXPECT_FALSE(map->buttonList.lock()->isHidden());
  // The coming-soon block stays hidden, its animation held but never played.
  const auto holder = map->viewLottieAnimation.lock();
  ASSERT_TRUE(holder);
  EXPECT_TRUE(holder->isHidden());
  ASSERT_EQ(holder->subviews().size(), 1u);
  const auto animation = std::dynamic_pointer_cast<ui::AnimationView>(holder->subviews()[0]);
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->animationName(), "ComingSoon");
  EXPECT_FALSE(animation->isAnimationPlaying());
  EXPECT_TRUE(map->labelComingSoon_title.lock()->isHidden());
  EXPECT_TRUE(map->labelComingSoon_subtitle.lock()->isHidden());
  // The current session's card names it and cannot sign it out.
  const auto current = card(*map, 3);
  ASSERT_TRUE(current);
  EXPECT_EQ(current->labelSessionTitle.lock()->text(), "Kelo Mail (Current)");
  EXPECT_TRUE(current->buttonLogout.lock()->isHidden());
  EXPECT_FALSE(card(*map, 0)->buttonLogout.lock()->isHidden());

  // A pin recentres the map; a card selects its pin.
  map->didSelectItem(*map->collectionSessions.lock(), ui::IndexPath{0, 2});
  EXPECT_EQ(view->region().center, (maps::LocationCoordinate2D{19.07, 72.87}));
}

// Dragging the strip only notes the drag on the console: no card, pin or region changes.
TEST_F(SessionsMapTest, DraggingTheStripSelectsNothing) {
  seedRoad();
  const auto map = openMap();
  const auto view = map->mapView.lock();
  // Region and selection are copied before the drag and compared afterwards, so the test does not
  // depend on which values the screen starts with.
  const auto region = view->region();
  const auto selected = view->selectedAnnotations();
  std::atomic<int> begins{0};
  // The sink counts only lines that read exactly "begin". The counter is atomic, so the count
  // holds whichever thread prints. The sink refers to a local variable and must be removed before
  // the test returns, or a later line would write to a dead counter.
  platform::Console::setSink([&begins](std::string_view line) { begins += line == "begin" ? 1 : 0; });
  const auto strip = map->collectionSessions.lock();
  // Drags over one full width of the strip, far enough to bring other cards into view, so a
  // selection that followed the visible card would show.
  strip->drag({{strip->bounds().width(), 0}, {2 * strip->bounds().width(), 0}});
  drainMain();
  platform::Console::setSink({});
  EXPECT_EQ(begins.load(), 1);
  EXPECT_EQ(view->region(), region);
  EXPECT_EQ(view->selectedAnnotations(), selected);
}

TEST_F(SessionsMapTest, ASignedOutSessionLosesCardAndPinAndARefetchAddsNoTwins) {
  seedRoad();
  const auto map = openMap();
  card(*map, 0)->logout();
  ASSERT_TRUE(pumpUntil([this] { return popUp() != nullptr; }));
  ASSERT_TRUE(screen.tap(ui::ViewQuery::any("OK")).succeeded());
  ASSERT_TRUE(pumpUntil([this] { return toastShows("The session is signed out"); }));
  drainMain();
  EXPECT_FALSE(server().sessions().find(Kind::web, "", "w1"));
  ASSERT_EQ(map->arraySessions.size(), 3u);
  // With w1 gone, m1 has moved from card 3 to card 2, so its pin must be renumbered and not just
  // kept.
  EXPECT_EQ(pinNumbers(*map), (std::vector<std::string>{"2"}));
  EXPECT_EQ(events->events, std::vector<int>{107});

  // Leaving and re-entering the screen makes it fetch again. The same pairs of calls serve the
  // failed fetch further down.
  map->beginAppearanceTransition(false, false);
  map->endAppearanceTransition();
  map->beginAppearanceTransition(true, false);
  map->endAppearanceTransition();
  // The overlay of the first fetch is already off the screen, so waitForFetch alone would return
  // at once. Waiting for the second request first makes sure that it watches the new fetch.
  ASSERT_TRUE(pumpUntil([this] { return requestsTo("GET", kSelf).size() == 2; }));
  waitForFetch();
  // The refetch returns m1 again. A second pin here would mean that the old pins were not taken
  // off before the new ones were added.
  EXPECT_EQ(map->mapView.lock()->annotations().size(), 1u);
  EXPECT_EQ(pinNumbers(*map), (std::vector<std::string>{"2"}));
}

TEST_F(SessionsMapTest, SigningOutTheLastSessionEmptiesTheStrip) {
  server().addSession({"1001", Kind::web, "w1", "", "", "", R"({"ip_info":{"LATITUDE":"1","LONGITUDE":"2"}})"});
  platform::UserDefaults::standard().set(platform::PropertyValue(true), "Coach_Sessions_List_Icon");
  const auto map = openMap();
  const auto first = card(*map, 0);
  // Presses the button as a user does. The row is picked by the card's title, because the name of
  // the sign-out button alone does not say which card is meant.
  ASSERT_TRUE(screen
                  .tapInRow(testsupport::shownName(*first->buttonLogout.lock()),
                            first->labelSessionTitle.lock()->text().value_or(""))
                  .succeeded());
  ASSERT_TRUE(pumpUntil([this] { return popUp() != nullptr; }));
  ASSERT_TRUE(screen.tap(ui::ViewQuery::any("OK")).succeeded());
  // Waits for the model to become empty and then drains the queue, so that the strip and the map
  // have taken over the change before they are checked.
  ASSERT_TRUE(pumpUntil([&] { return map->arraySessions.empty(); }));
  drainMain();
  EXPECT_EQ(map->collectionSessions.lock()->numberOfItems(0), 0);
  EXPECT_TRUE(map->mapView.lock()->annotations().empty());
  EXPECT_TRUE(map->mapView.lock()->isHidden());
  EXPECT_TRUE(map->buttonList.lock()->isHidden());
  EXPECT_FALSE(map->imageNoSession.lock()->isHidden());
}

TEST_F(SessionsMapTest, ARefusedSignOutTellsWhyAndLetsGoOfTheCard) {
  seedRoad();
  const auto map = openMap();
  // The primary device's session: the card offers sign-out, the record refuses it.
  auto primary = std::make_shared<keyvant::PVSession>(*map->arraySessions[3]);
  primary->isCurrentSession = false;
  primary->isPrimarySession = true;
  // No card shows this record as it is: the card's sign-out is pressed with it directly.
  map->didTapDeleteSession(primary, card(*map, 3)->contentView());
  ASSERT_TRUE(pumpUntil([this] { return popUp() != nullptr; }));
  ASSERT_TRUE(screen.tap(ui::ViewQuery::any("OK")).succeeded());
  ASSERT_TRUE(pumpUntil([this] { return toastShows("This session cannot be signed out from here"); }));
  drainMain();
  const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
  // A refusal has to take the loading overlay down as well; left in place it would cover the
  // screen. No session may be removed either.
  EXPECT_FALSE(overlay && overlay->superview());
  EXPECT_EQ(map->arraySessions.size(), 4u);
}

TEST_F(SessionsMapTest, WithoutSessionsOrOnAnErrorOnlyTheEmptyStateShows) {
  const auto map = openMap();
  EXPECT_FALSE(map->imageNoSession.lock()->isHidden());
  EXPECT_TRUE(map->mapView.lock()->isHidden());
  EXPECT_TRUE(map->buttonList.lock()->isHidden());
  // The coach mark points at the list button, which is hidden here, so it must not start.
  EXPECT_FALSE(map->coachMarksController.isStarted());

  // From here on the same request fails, and the toast must show the server's own message.
  failOnServer("GET", kSelf, 500, "Sessions broke");
  map->beginAppearanceTransition(false, false);
  map->endAppearanceTransition();
  map->beginAppearanceTransition(true, false);
  map->endAppearanceTransition();
  ASSERT_TRUE(pumpUntil([this] { return toastShows("Sessions broke"); }));
  EXPECT_TRUE(map->buttonList.lock()->isHidden());
}

TEST_F(SessionsMapTest, TheCoachMarkPointsAtTheListButtonOnce) {
  // Takes back what SetUp recorded, so that the coach mark is due again. This has to happen before
  // the map opens.
  platform::UserDefaults::standard().set(platform::PropertyValue(false), "Coach_Sessions_List_Icon");
  seedRoad();
  const auto map = openMap();
  ASSERT_TRUE(map->coachMarksController.isStarted());
  EXPECT_EQ(map->coachMarksController.currentMark()->view.lock(), map->buttonList.lock());
  EXPECT_EQ(map->coachMarksAssetsArray.size(), 1u);
  // A second reload while it shows queues nothing more.
  map->reloadUI();
  EXPECT_EQ(map->coachMarksAssetsArray.size(), 1u);
  map->coachMarksController.skip();
  // Skipping the mark records it as seen, which keeps it from showing a second time.
  EXPECT_TRUE(platform::UserDefaults::standard().boolForKey("Coach_Sessions_List_Icon"));
}

TEST_F(SessionsMapTest, AnAnswerAfterTheScreenIsGoneIsDropped) {
  seedRoad();
  // The server answers only once the screen has gone; released in any case, so that the server
  // can stop.
  std::promise<void> answer;
  bool released = false;
  // Can be called more than once: setting a promise twice throws, so the flag lets only the first
  // call through.
  const auto release = [&] {
    if (!std::exchange(released, true)) answer.set_value();
  };
  // Runs release when the test ends, also when a failed assertion returns early; otherwise the
  // handler would wait forever. It is declared after the promise and the flag and is thus
  // destroyed before them, while both can still be used.
  struct AtExit {
    std::function<void()> run;
    ~AtExit() { run(); }
  } atExit{release};
  // The handler holds the answer back until release is called. The future is shared because the
  // handler must be copyable and may be asked more than once.
  kelo.accounts().handle("GET", kSelf, [asked = answer.get_future().share()](const localkelo::RecordedRequest&) {
    asked.wait();
    localkelo::Response response;
    response.status = 500;
    response.body = R"({"status_code":500,"errors":[{"code":"Z999","message":"Sessions broke"}]})";
    return response;
  });
  auto map = keyvant::UIStoryboardExtension::instantiate<PVSessionsMapController>("PVSessionsViewController");
  const std::weak_ptr<PVSessionsMapController> gone = map;
  stack = ui::NavigationController::withRootViewController(map);
  appRoot()->present(stack, false);
  // The request must have reached the server before the screen goes, or there would be no late
  // answer to test.
  ASSERT_TRUE(pumpUntil([&] { return requestsTo("GET", kSelf).size() == 1; }));
  // The presentation, the stack and the local pointer are the holders known to the test. Once they
  // are dropped, the weak pointer expires only if the pending request does not keep the controller
  // alive.
  appRoot()->dismiss(false);
  stack.reset();
  map.reset();
  ASSERT_TRUE(pumpUntil([&] { return gone.expired(); }));

  release();
  // Waits until no activity is under way, so that the late answer has been handled. Checking
  // earlier would pass simply because nothing had arrived yet.
  ASSERT_TRUE(pumpUntil([] { return platform::ActivityTracker::shared().underWay() == 0; }));
  drainMain();
  EXPECT_FALSE(toastShows("Sessions broke"));
  const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
  EXPECT_FALSE(overlay && overlay->superview());
}

}  // namespace
}  // namespace signouttest
