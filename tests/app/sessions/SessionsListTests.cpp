/*
 * Drives the sessions list screen against a test server that holds four sessions of one account,
 * and checks its paging, category chips, row texts, sign-out and drag to dismiss. SetUp seeds the
 * server; openList then goes through the map screen, so the list shows what the map has fetched
 * and is presented over the map's navigation controller. The tests act on the returned controller
 * and read its tables, chip strip and pager back, since these must agree on one selected category.
 * Only the drag test presents the list straight from the root, because it needs no sessions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PVSession.h"
#include "app/PVSessionListViewController.h"
#include "app/PVSessionTableCell.h"
#include "app/PVSessionsMapController.h"
#include "app/PVUIUtil.h"
#include "app/UIStoryboardExtension.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "tests/app/signout/SignOutFixture.h"
#include "tests/support/ShownView.h"

namespace signouttest {
namespace {

using keyvant::PVSession;
using keyvant::PVSessionListViewController;
using keyvant::SessionCategory;
using Kind = localkelo::ActiveSession::Kind;
namespace ui = platform::ui;

// The seeded records run from newest to oldest by created_time, 4000 down to 1000, which is also
// the order the tests expect on screen. Two are web, one is a connected app and one a mobile app,
// so the pages hold 4, 2, 1 and 1 rows. A session added here changes those counts and the number
// openList waits for.
class SessionsListTest : public SignOutFixture {
 protected:
  void SetUp() override {
    signInAccount("1001", {.mfa = true, .primary = true});
    // Records the coach mark as already seen. Otherwise its overlay would take the tap that
    // openList makes on the list button.
    platform::UserDefaults::standard().set(platform::PropertyValue(true), "Coach_Sessions_List_Icon");
    // The records differ in what they leave out, which RowsTellPlaceAgeAndMarks relies on: this
    // one has a place but no elapsed time, w2 has an elapsed time but no place, and m0 has both.
    server().addSession({"1001", Kind::web, "w1", "", "", "", R"({"created_time":4000,"location":"Pune"})"});
    server().addSession({"1001", Kind::connectedApp, "t1", "", "", "", R"({"created_time":3000,"client_name":"acme"})"});
    server().addSession({"1001", Kind::web, "w2", "", "", "",
                         R"({"created_time":2000,"created_time_elapsed":"2 days ago"})"});
    // Carries the device token of the signed-in account, which makes it the current session: its
    // row is marked so and offers no sign-out.
    server().addSession({"1001", Kind::mobileApp, "m0", "cl-mail", "kelo mail", deviceTokenOf("1001"),
                         R"({"created_time":1000,"location":"Home","created_time_elapsed":"now"})"});
  }

  // Changes the version on a copy of the device and sets the copy back, so the other device
  // properties stay as they were.
  void setSystemVersion(const std::string& version) {
    auto device = ui::Application::shared().device();
    device.systemVersion = version;
    ui::Application::shared().setDevice(device);
  }

  // The list as the map's list button opens it.
  std::shared_ptr<PVSessionListViewController> openList() {
    // The controller is registered in the storyboard under a name that differs from its class
    // name.
    auto map = keyvant::UIStoryboardExtension::instantiate<keyvant::PVSessionsMapController>("PVSessionsViewController");
    stack = ui::NavigationController::withRootViewController(map);
    appRoot()->present(stack, false);
    // The list button is tapped only after all four seeded sessions have arrived, so that the list
    // does not open on a partial set.
    pumpUntil([&] { return map->arraySessions.size() == 4; });
    drainMain();
    const auto tapped = testsupport::tapByName(*map->buttonList.lock());
    EXPECT_TRUE(tapped.succeeded()) << tapped.failureReason();
    pumpUntil([&] { return std::dynamic_pointer_cast<PVSessionListViewController>(stack->presentedViewController()) != nullptr; });
    drainMain();
    // Null when nothing, or some other screen, was presented. A caller that skips the check would
    // crash on its first use of the list.
    return std::dynamic_pointer_cast<PVSessionListViewController>(stack->presentedViewController());
  }

  // Asks the controller for the sessions of its selected category and does not read table cells.
  // The tests therefore check the row counts of the tables separately.
  static std::vector<std::string> shownIds(PVSessionListViewController& list) {
    std::vector<std::string> ids;
    for (const auto& session : list.getSessionsForCategory(list.selectedCategory)) ids.push_back(session->ID);
    return ids;
  }

  // Takes the position in pages, not points: with a pager 400 wide, 0.99 gives an offset of 396
  // and 2.0 gives 800.
  static void scrollTo(PVSessionListViewController& list, double pages) {
    const auto pager = list.scrollSessions.lock();
    pager->setContentOffset({pages * pager->frame().width(), 0});
  }

  std::shared_ptr<ui::NavigationController> stack;
};

TEST_F(SessionsListTest, OpensOnAllWithTheMapsSessions) {
  const auto list = openList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->selectedCategory, SessionCategory::All);
  EXPECT_EQ(shownIds(*list), (std::vector<std::string>{"w1", "t1", "w2", "m0"}));
  EXPECT_EQ(list->tableAllSessions.lock()->numberOfRows(0), 4);
  const auto strip = list->collectionSessionCategory.lock();
  // The chip is a button inside the cell, found by its tag. Its selected state is what the user
  // sees, so it is checked along with the controller's category.
  const auto chip = std::dynamic_pointer_cast<ui::Button>(strip->cellForItem(ui::IndexPath{0, 0})->contentView()->viewWithTag(1));
  ASSERT_TRUE(chip);
  EXPECT_EQ(chip->title(), "ALL");
  EXPECT_TRUE(chip->isSelected());
}

// The page is the offset divided by the width, rounded down and not to the nearest: 0.99 still
// counts as page 0 and 1.0 as page 1, in both directions. Rounding to the nearest would already
// switch to Web at half a page.
TEST_F(SessionsListTest, PagingFollowsWholePagesOnly) {
  const auto list = openList();
  scrollTo(*list, 0.99);
  EXPECT_EQ(list->selectedCategory, SessionCategory::All);
  scrollTo(*list, 1.0);
  EXPECT_EQ(list->selectedCategory, SessionCategory::Web);
  EXPECT_EQ(shownIds(*list), (std::vector<std::string>{"w1", "w2"}));
  EXPECT_EQ(list->tableWebSessions.lock()->numberOfRows(0), 2);
  const auto strip = list->collectionSessionCategory.lock();
  // Scrolling the pager must also move the selection in the strip, and leave exactly one item
  // selected.
  EXPECT_EQ(strip->indexPathsForSelectedItems(), std::vector<ui::IndexPath>{ui::IndexPath(0, 1)});
  scrollTo(*list, 0.99);
  EXPECT_EQ(list->selectedCategory, SessionCategory::All);
  // A bounce past the last page stays on it.
  scrollTo(*list, 3.5);
  EXPECT_EQ(list->selectedCategory, SessionCategory::ConnectedApps);
  EXPECT_EQ(list->selectedCategoryIndex, 3);
  // Without a width there is no page. The pager gets its place back: no layout leaves it so.
  const auto pager = list->scrollSessions.lock();
  const auto place = pager->frame();
  // With a width of 0 the offset gives no page number, so didScroll has to leave the index at 3
  // and not divide.
  pager->setFrame({place.minX(), place.minY(), 0, place.height()});
  list->didScroll(*pager);
  EXPECT_EQ(list->selectedCategoryIndex, 3);
  pager->setFrame(place);
}

TEST_F(SessionsListTest, AChipTapShowsItsPage) {
  const auto list = openList();
  const auto strip = list->collectionSessionCategory.lock();
  // Calls the delegate method directly, since the fourth chip lies outside the visible part of the
  // strip. Index 3 must select the category and also move the pager by three widths.
  list->didSelectItem(*strip, ui::IndexPath{0, 3});
  EXPECT_EQ(list->selectedCategory, SessionCategory::ConnectedApps);
  EXPECT_EQ(shownIds(*list), std::vector<std::string>{"t1"});
  const auto pager = list->scrollSessions.lock();
  EXPECT_EQ(pager->contentOffset().x, 3 * pager->frame().width());
}

// The chips the screen prints lit.
std::vector<std::string> litChips() {
  // Works on the printed screen and not on controller state, so a chip that is drawn lit after its
  // category was left shows up.
  const auto shown = ui::ScreenRenderer::renderKeyWindow();
  std::vector<std::string> lit;
  for (const char* chip : {"ALL", "WEB", "MOBILE APPS", "CONNECTED APPS"}) {
    // The quotes around the title make the match exact, and the selected mark must follow
    // directly. The result is in the order of the titles above, not in the order on screen.
    if (shown.find("Button \"" + std::string(chip) + "\" (selected)") != std::string::npos) lit.emplace_back(chip);
  }
  return lit;
}

// Comparing with a list of one title proves two things at once: the new chip is lit and the one
// before it has gone out. Taps and scrolling are both covered, because each reaches the strip by
// its own path.
TEST_F(SessionsListTest, OneChipIsLitOnEveryRoad) {
  const auto list = openList();
  EXPECT_EQ(litChips(), std::vector<std::string>{"ALL"});
  // The strip shows the first three chips; the fourth waits for a swipe along it.
  for (const char* chip : {"WEB", "MOBILE APPS", "ALL", "WEB"}) {
    const auto tapped = ui::ScreenDriver().tap(ui::ViewQuery::title(chip));
    ASSERT_TRUE(tapped) << chip << ": " << tapped.failureReason();
    EXPECT_EQ(litChips(), std::vector<std::string>{chip}) << ui::ScreenRenderer::renderKeyWindow();
  }
  EXPECT_EQ(shownIds(*list), (std::vector<std::string>{"w1", "w2"}));
  scrollTo(*list, 2.0);
  EXPECT_EQ(litChips(), std::vector<std::string>{"MOBILE APPS"});
  scrollTo(*list, 0.0);
  EXPECT_EQ(litChips(), std::vector<std::string>{"ALL"});
}

TEST_F(SessionsListTest, RowsTellPlaceAgeAndMarks) {
  const auto list = openList();
  const auto table = list->tableAllSessions.lock();
  const auto row = [&](int index) {
    return std::dynamic_pointer_cast<keyvant::PVSessionTableCell>(table->cellForRow(ui::IndexPath{0, index}));
  };
  // A place without an elapsed time stands alone, a missing place reads Unknown, and with both the
  // two are joined by a dash.
  EXPECT_EQ(row(0)->labelSessionTime.lock()->text(), "Pune");
  EXPECT_EQ(row(2)->labelSessionTime.lock()->text(), "Unknown - 2 days ago");
  const auto mine = row(3);
  EXPECT_EQ(mine->labelSessionTitle.lock()->text(), "Kelo Mail (Current) (Primary)");
  EXPECT_EQ(mine->labelSessionTime.lock()->text(), "Home - now");
  EXPECT_TRUE(mine->buttonLogout.lock()->isHidden());
  EXPECT_FALSE(row(0)->buttonLogout.lock()->isHidden());
  EXPECT_EQ(row(0)->imageSessionIcon.lock()->image()->name(), "web_login");
}

TEST_F(SessionsListTest, ASignedOutRowGoes) {
  const auto list = openList();
  const auto table = list->tableAllSessions.lock();
  // Row 2 is w2, a web session that is not the current one, so its sign-out is offered.
  std::dynamic_pointer_cast<keyvant::PVSessionTableCell>(table->cellForRow(ui::IndexPath{0, 2}))->logoutSession();
  // The confirmation appears some time after the request, so the tap itself is repeated until it
  // finds an OK button to press.
  ASSERT_TRUE(pumpUntil([this] { return screen.tap(ui::ViewQuery::any("OK")).succeeded(); }));
  ASSERT_TRUE(pumpUntil([&] { return list->arrayAllSessions.size() == 3; }));
  drainMain();
  EXPECT_EQ(table->numberOfRows(0), 3);
  EXPECT_FALSE(server().sessions().find(Kind::web, "", "w2"));
  EXPECT_TRUE(toastShows("The session is signed out"));
}

// Before system 13 the list is its own transitioning delegate and has a pan recognizer for
// dragging it down; from 13.0 on it must have neither.
TEST_F(SessionsListTest, DragsItselfDownOnlyBeforeSystem13) {
  const auto present = [this](const std::string& version) {
    setSystemVersion(version);
    auto list = keyvant::UIStoryboardExtension::instantiate<PVSessionListViewController>("PVSessionListViewController");
    appRoot()->present(list, false);
    drainMain();
    return list;
  };
  auto list = present("13.0");
  EXPECT_FALSE(list->edge);
  EXPECT_FALSE(list->transitioningDelegate());
  // The root must be free again before it presents the second list.
  list->dismiss(false);
  drainMain();

  list = present("12.4");
  ASSERT_TRUE(list->edge);
  EXPECT_EQ(list->transitioningDelegate().get(), static_cast<ui::ViewControllerTransitioningDelegate*>(list.get()));
  const double height = list->view()->bounds().height();
  // Plays one drag by hand: it starts at 0, moves down by half the height of the view and is let
  // go there, which must be far enough to dismiss. The queue is drained after each state, so each
  // is handled before the next one arrives.
  for (const auto& [state, share] : {std::pair{ui::GestureRecognizerState::began, 0.0},
                                     std::pair{ui::GestureRecognizerState::changed, 0.5},
                                     std::pair{ui::GestureRecognizerState::ended, 0.5}}) {
    list->edge->setTranslation({0, share * height});
    list->edge->setState(state);
    drainMain();
  }
  EXPECT_FALSE(appRoot()->presentedViewController());
}

}  // namespace
}  // namespace signouttest
