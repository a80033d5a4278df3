/*
 * Tests the devices screen and the screen that chooses a new primary device, against the local
 * accounts server. SetUp signs in 1001 with this phone as its primary device; a test registers
 * further devices before openDevices(), which loads the list. Actions then run through the row's
 * bottom sheet and a pop-up, or through the choice screen. Outcomes are read from the views, from
 * the server's device records and requests, and from updateHomePosts, which counts the
 * "updateHome" notifications. Replies come in asynchronously, so checks have to follow a pump or a
 * drain of the main queue.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/PVBottomSheetController.h"
#include "app/PVDeviceCell.h"
#include "app/PVDevicesViewController.h"
#include "app/PVPopUpAlertController.h"
#include "app/PVSelectPrimaryViewController.h"
#include "app/PVUIUtil.h"
#include "app/PVView.h"
#include "app/UIStoryboardExtension.h"
#include "app/UIViewExtension.h"
#include "localkelo/accounts/DeviceState.h"
#include "platform/foundation/ActivityTracker.h"
#include "platform/foundation/Base32.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationToken.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/CoachMarksController.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/app/signout/SignOutFixture.h"

namespace signouttest {
namespace {

using keyvant::PVDevice;
using keyvant::PVDevicesViewController;
using keyvant::PVSelectPrimaryViewController;
using platform::ui::IndexPath;
namespace ui = platform::ui;

class DevicesTest : public SignOutFixture {
 protected:
  void SetUp() override {
    signInAccount("1001", {.mfa = true, .primary = true});
    // The coach mark's overlay takes the taps; its own test shows it.
    platform::UserDefaults::standard().set(platform::PropertyValue(true), "Coach_Devices_Tap");
    // Counts the posts instead of noting that one came, so that a test can tell a single refresh
    // of home from a repeated one.
    updates = platform::NotificationCenter::defaultCenter().addObserver(
        "updateHome", nullptr, [this](const auto&) { ++updateHomePosts; });
  }

  // Registers a device of 1001 on the server only; an open screen learns of it with its next load.
  // Mode 0 makes it a recovery-only device. The name "Old iPhone" also selects the device info
  // "iPhone 8", which the icon check relies on; other names get "Tablet".
  void addDevice(const std::string& token, const std::string& name, std::int64_t mode = 1) {
    localkelo::DeviceSeed seed{"1001", token, "push-" + token, publicKeyOfThisDevice()};
    seed.description.deviceName = name;
    seed.description.deviceInfo = name == "Old iPhone" ? "iPhone 8" : "Tablet";
    seed.mode = mode;
    server().registerDevice(seed);
  }

  // The screen pushed on a navigation stack presented over the root, its list loaded.
  std::shared_ptr<PVDevicesViewController> openDevices() {
    auto screen = keyvant::UIStoryboardExtension::instantiate<PVDevicesViewController>("PVDevicesViewController");
    stack = ui::NavigationController::withRootViewController(screen);
    appRoot()->present(stack, false);
    waitForList();
    return screen;
  }

  // Waits until the shared loading overlay exists and is attached to no view. An overlay left
  // detached by an earlier load meets this at once, so after an action that loads the list again,
  // wait for the new data first, as waitForPrimary does.
  void waitForList() {
    pumpUntil([] {
      const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
      return overlay && !overlay->superview();
    });
    drainMain();
  }

  // Reads the screen's model, not its cells. The primary device is shown on the card and is
  // therefore not among these names.
  static std::vector<std::string> rowNames(PVDevicesViewController& screen) {
    std::vector<std::string> names;
    for (const auto& device : screen.arrayDevices) names.push_back(device->deviceName);
    return names;
  }

  // Gives the number of rows, one past the last index, when no row has the name.
  static int indexOf(PVDevicesViewController& screen, const std::string& name) {
    const auto names = rowNames(screen);
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
  }
  // The list as the screen shows it once it is loaded again; the overlay is no sign of that.
  bool waitForPrimary(PVDevicesViewController& screen, const std::string& token) {
    // The new primary's token arrives with the reloaded list, so seeing it proves that the reload
    // took place; the wait for the overlay has meaning only after that. The result is false if the
    // token never showed up.
    const bool shown = pumpUntil([&] { return screen.mainPrimaryDevice && screen.mainPrimaryDevice->deviceToken == token; });
    waitForList();
    return shown;
  }

  // Null when the table has no cell at that index or the cell is of another type.
  static std::shared_ptr<keyvant::PVDeviceCell> row(PVDevicesViewController& screen, int index) {
    return std::dynamic_pointer_cast<keyvant::PVDeviceCell>(screen.tableDevices.lock()->cellForRow(IndexPath{0, index}));
  }

  // Matches the end of the path, since the push token stands in the middle of it. Tests compare
  // the count before and after an action, because syncs may already have happened by then.
  std::size_t launchSyncs() {
    std::size_t count = 0;
    for (const auto& request : kelo.accounts().requests()) count += request.path.ends_with("/launchsync");
    return count;
  }

  // Picks the option of that title on the bottom sheet the row opened, then OK on the pop-up.
  void chooseOnRow(PVDevicesViewController& screen, int index, const std::string& option) {
    // Calls the table's delegate method directly instead of tapping the cell.
    screen.didSelectRow(*screen.tableDevices.lock(), IndexPath{0, index});
    ASSERT_TRUE(pumpUntil([this] { return sheet() != nullptr; }));
    const auto options = sheet()->options;
    // The delegate takes a position, and the options differ from device to device, so the position
    // is looked up by title.
    const auto found = std::find(options.begin(), options.end(), option);
    ASSERT_NE(found, options.end()) << option;
    sheet()->delegate->didSelectOptions(sheet(), static_cast<int>(found - options.begin()));
    // Stops with the question on the screen; the caller answers it with tapOnPopUp. A failed
    // ASSERT in here ends this helper, not the test.
    ASSERT_TRUE(pumpUntil([this] { return popUp() != nullptr; }));
    drainMain();
  }

  // This and the two lookups below give null unless the topmost screen has their type, so a test
  // can pump for a screen's arrival as well as for its going. They read the fixture's `screen`; in
  // helpers with a parameter of that name, the parameter hides it.
  std::shared_ptr<keyvant::PVBottomSheetController> sheet() const {
    return std::dynamic_pointer_cast<keyvant::PVBottomSheetController>(screen.topMostScreen());
  }
  std::shared_ptr<PVSelectPrimaryViewController> selection() const {
    return std::dynamic_pointer_cast<PVSelectPrimaryViewController>(screen.topMostScreen());
  }
  std::shared_ptr<keyvant::PVPopUpAlertController> popUp() const {
    return std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(screen.topMostScreen());
  }
  // Drains the main queue after the tap, so that what the button set off there has run before the
  // caller checks.
  bool tapOnPopUp(const std::string& title) {
    const auto result = screen.tap(ui::ViewQuery::any(title));
    drainMain();
    return result.succeeded();
  }

  std::shared_ptr<ui::NavigationController> stack;
  // Holds the registration of the observer added in SetUp, which writes to this fixture.
  platform::NotificationToken updates;
  int updateHomePosts = 0;
};

TEST_F(DevicesTest, ShowsThisPhoneOnThePrimaryCardAndTheOthersBelow) {
  addDevice("dt-tablet", "Tablet");
  addDevice("dt-old", "Old iPhone", 0);
  const auto devices = openDevices();
  ASSERT_TRUE(devices);
  EXPECT_EQ(devices->title(), "Devices");
  EXPECT_FALSE(devices->viewPrimary.lock()->isHidden());
  EXPECT_EQ(devices->labelPrimaryDeviceName.lock()->text(), devices->mainPrimaryDevice->deviceName);
  EXPECT_EQ(devices->mainPrimaryDevice->deviceToken, deviceTokenOf("1001"));
  // This phone is primary: it cannot be deleted in favour of another.
  EXPECT_TRUE(devices->buttonDeletePrimary.lock()->isHidden());
  // In the server's order.
  EXPECT_EQ(rowNames(*devices), (std::vector<std::string>{"Old iPhone", "Tablet"}));
  const auto old = row(*devices, 0);
  const auto tablet = row(*devices, 1);
  ASSERT_TRUE(tablet && old);
  EXPECT_TRUE(tablet->labelSecondary.lock()->isHidden());
  EXPECT_EQ(old->labelSecondary.lock()->text(), "RECOVERY ONLY");
  EXPECT_EQ(old->imageDeviceIcon.lock()->image()->name(), "iPhone_device");
  // The first row has its top corners in the mask and the last row its bottom ones, so the two
  // together look like one card.
  EXPECT_EQ(old->contentView()->layer().maskedCorners, keyvant::RectCorner::topLeft | keyvant::RectCorner::topRight);
  EXPECT_EQ(tablet->contentView()->layer().maskedCorners,
            keyvant::RectCorner::bottomLeft | keyvant::RectCorner::bottomRight);
}

struct DeviceListCase {
  const char* name;
  // The JSON array the server sends as the value of "device".
  const char* devices;
  // Holds for the primary device's card and for the title above it.
  bool cardShown;
  bool deletePrimaryShown;
  // Holds for the table and for its heading.
  bool tableShown;
  // Expected names from top to bottom, compared only when the table is shown.
  std::vector<std::string> rows;
};

class DeviceListTable : public DevicesTest, public ::testing::WithParamInterface<DeviceListCase> {};

TEST_P(DeviceListTable, ArrangesCardAndTable) {
  const auto& row = GetParam();
  // Replaces the server's own list with the row's, so no device needs registering. The text is
  // copied into the handler, which runs later, when the screen asks for the list.
  kelo.accounts().handle("GET", kSelf + "/device", [body = std::string(row.devices)](const localkelo::RecordedRequest&) {
    localkelo::Response response;
    response.body = R"({"device":)" + body + "}";
    return response;
  });
  const auto devices = openDevices();
  ASSERT_TRUE(devices);
  EXPECT_EQ(!devices->viewPrimary.lock()->isHidden(), row.cardShown);
  EXPECT_EQ(!devices->titlePrimary.lock()->isHidden(), row.cardShown);
  EXPECT_EQ(!devices->buttonDeletePrimary.lock()->isHidden(), row.deletePrimaryShown);
  EXPECT_EQ(!devices->tableDevices.lock()->isHidden(), row.tableShown);
  EXPECT_EQ(!devices->labelSecondaryDevices.lock()->isHidden(), row.tableShown);
  if (row.tableShown) {
    EXPECT_EQ(rowNames(*devices), row.rows);
  }
}

// In NoPrimary this phone moves to the top and a second entry marked as the current device is
// dropped. In AnotherPrimary "P twin" gets no row, because it shares the token "p" with the
// primary. OthersRecoveryOnly shows no delete button: its one other device has mode 0 and cannot
// take over.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceListTable,
    ::testing::Values(
        DeviceListCase{"NoPrimary",
                       R"([{"device_name":"B","device_token":"b","mode":1},
                           {"device_name":"Me","device_token":"me","is_current_device":true,"mode":1},
                           {"device_name":"C","device_token":"c","mode":1},
                           {"device_name":"Me again","device_token":"me2","is_current_device":true,"mode":1}])",
                       false, true, true, {"Me", "B", "C"}},
        DeviceListCase{"OnlyThePrimary", R"([{"device_name":"P","device_token":"p","is_primary":true,"mode":1}])", true,
                       false, false, {}},
        DeviceListCase{"OthersRecoveryOnly",
                       R"([{"device_name":"P","device_token":"p","is_primary":true,"mode":1},
                           {"device_name":"R","device_token":"r","mode":0}])",
                       true, false, true, {"R"}},
        DeviceListCase{"AnotherPrimary",
                       R"([{"device_name":"Me","device_token":"me","is_current_device":true,"mode":1},
                           {"device_name":"P","device_token":"p","is_primary":true,"mode":1},
                           {"device_name":"P twin","device_token":"p","mode":1}])",
                       true, true, true, {"Me"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevicesTest, OffersActionsByDeviceAndAccount) {
  const auto devices = openDevices();
  using Actions = std::optional<std::vector<PVDevicesViewController::DeviceActions>>;
  using enum PVDevicesViewController::DeviceActions;
  // Three kinds of device: another one may be made primary or deleted, this phone in mode 2 may
  // only be made primary, and one in mode 0 may only be deleted, even though it is marked as the
  // current device.
  PVDevice other;
  other.mode = 1;
  PVDevice me;
  me.mode = 2;
  me.isCurrentDevice = true;
  PVDevice recovery;
  recovery.mode = 0;
  recovery.isCurrentDevice = true;
  EXPECT_EQ(devices->getOptionsForDevice(other), (Actions{{MakePrimary, Delete}}));
  EXPECT_EQ(devices->getOptionsForDevice(me), (Actions{{MakePrimary}}));
  EXPECT_EQ(devices->getOptionsForDevice(recovery), (Actions{{Delete}}));
  // The account is edited while the screen stays open, so the options must be worked out from the
  // stored account at each call. An empty optional means that no actions are offered at all.
  editAccount("1001", [](keyvant::PVUser& user) { user.modePref = -1; });
  EXPECT_EQ(devices->getOptionsForDevice(other), std::nullopt);
  // Sets modePref back to 1, so that isRecovery alone is the reason for the second refusal.
  editAccount("1001", [](keyvant::PVUser& user) {
    user.modePref = 1;
    user.isRecovery = true;
  });
  EXPECT_EQ(devices->getOptionsForDevice(other), std::nullopt);
}

TEST_F(DevicesTest, MakingAnotherDevicePrimaryRefreshesTheAccountAndHome) {
  addDevice("dt-tablet", "Tablet");
  const auto devices = openDevices();
  // Taken after the list has loaded, so that the difference further down belongs to the primary
  // change alone.
  const auto syncsBefore = launchSyncs();
  chooseOnRow(*devices, 0, "Make primary");
  EXPECT_EQ(popUp()->labelSubtitle.lock()->text(), "Make this device your primary device?");
  ASSERT_TRUE(tapOnPopUp("OK"));
  // The toast and the reloaded list are awaited separately, since seeing one does not prove that
  // the other is there.
  ASSERT_TRUE(pumpUntil([this] { return toastShows("Tablet is now your primary device"); }));
  ASSERT_TRUE(waitForPrimary(*devices, "dt-tablet"));
  EXPECT_TRUE(server().devices().find("dt-tablet")->isPrimary);
  EXPECT_EQ(launchSyncs(), syncsBefore + 1);
  EXPECT_EQ(updateHomePosts, 1);
  EXPECT_EQ(devices->mainPrimaryDevice->deviceToken, "dt-tablet");
  EXPECT_FALSE(devices->buttonDeletePrimary.lock()->isHidden());
  EXPECT_EQ(events->events, std::vector<int>{80});
}

// The server may answer a primary change without taking it: that is said as the failure it is.
TEST_F(DevicesTest, APrimaryChangeTheServerRefusedIsSaidAndChangesNothing) {
  addDevice("dt-tablet", "Tablet");
  const auto devices = openDevices();
  const auto syncsBefore = launchSyncs();
  // The server now answers the change with this message and leaves the primary device as it was.
  server().deviceState().setPrimaryRefusal("1001", std::map<std::string, std::string>{{"message", "Wait a day"}});
  chooseOnRow(*devices, 0, "Make primary");
  ASSERT_TRUE(tapOnPopUp("OK"));
  ASSERT_TRUE(pumpUntil([this] { return toastShows("Tablet could not be made your primary device"); }));
  // The checks that follow expect things not to have happened, so whatever is still queued must
  // run first.
  drainMain();
  EXPECT_FALSE(toastShows("Tablet is now your primary device"));
  EXPECT_FALSE(server().devices().find("dt-tablet")->isPrimary);
  EXPECT_EQ(launchSyncs(), syncsBefore);
  EXPECT_EQ(updateHomePosts, 0);
  const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
  // Holds when the overlay was never made as well as when it has been taken off its view.
  EXPECT_FALSE(overlay && overlay->superview());
}

TEST_F(DevicesTest, AFailedRefreshAfterMakingPrimaryLetsGoOfTheOverlay) {
  addDevice("dt-tablet", "Tablet");
  const auto devices = openDevices();
  // The sync's path carries the push token in Base32, so the failure has to be set up under the
  // encoded form to match.
  const auto pushToken = platform::Base32::encode(platform::dataFromString(servicestest::kPushToken));
  // The primary change itself still succeeds; the refresh of the account after it is what fails,
  // and the toast shows the server's text.
  failOnServer("GET", kSelf + "/device/" + pushToken + "/launchsync", 500, "Sync broke");
  chooseOnRow(*devices, 0, "Make primary");
  ASSERT_TRUE(tapOnPopUp("OK"));
  ASSERT_TRUE(pumpUntil([this] { return toastShows("Sync broke"); }));
  drainMain();
  const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
  EXPECT_FALSE(overlay && overlay->superview());
  // Home is told after a refresh that succeeded, not after the change alone.
  EXPECT_EQ(updateHomePosts, 0);
}

TEST_F(DevicesTest, DeletingAnotherDeviceNeitherRefreshesNorTellsHome) {
  addDevice("dt-old", "Old iPhone", 0);
  const auto devices = openDevices();
  const auto syncsBefore = launchSyncs();
  chooseOnRow(*devices, 0, "Delete");
  ASSERT_TRUE(tapOnPopUp("OK"));
  ASSERT_TRUE(pumpUntil([this] { return toastShows("Old iPhone was removed"); }));
  // The row goes at once, and the list comes again without it.
  EXPECT_TRUE(devices->arrayDevices.empty());
  // With no other device left the table is hidden, as in the OnlyThePrimary row of the table test.
  ASSERT_TRUE(pumpUntil([&] { return devices->tableDevices.lock()->isHidden(); }));
  waitForList();
  EXPECT_FALSE(server().devices().find("dt-old"));
  // Unlike a change of the primary device, this removal asks for no sync of the account and posts
  // nothing to home.
  EXPECT_EQ(launchSyncs(), syncsBefore);
  EXPECT_EQ(updateHomePosts, 0);
  EXPECT_EQ(events->events, std::vector<int>{79});
}

TEST_F(DevicesTest, DeletingThePrimaryHandsItsRoleToTheChosenDevice) {
  addDevice("dt-tablet", "Tablet");
  addDevice("dt-desk", "Desk");
  addDevice("dt-old", "Old iPhone", 0);
  // The coach mark, seen before, would take the taps.
  platform::UserDefaults::standard().set(platform::PropertyValue(true), "Coach_Devices_Tap");
  auto devices = openDevices();
  // First the tablet takes over, so that this phone is one of the others.
  chooseOnRow(*devices, indexOf(*devices, "Tablet"), "Make primary");
  ASSERT_TRUE(tapOnPopUp("OK"));
  ASSERT_TRUE(waitForPrimary(*devices, "dt-tablet"));
  // The tablet's takeover has posted once already; from here on the count belongs to the deletion.
  updateHomePosts = 0;
  ASSERT_FALSE(devices->buttonDeletePrimary.lock()->isHidden());

  ASSERT_TRUE(screen.tap(devices->buttonDeletePrimary.lock()));
  ASSERT_TRUE(pumpUntil([this] { return selection() != nullptr; }));
  drainMain();
  const auto chooser = selection();
  // This phone first, then the desk; the recovery-only device takes no role.
  ASSERT_EQ(chooser->arrayDevices.size(), 2u);
  EXPECT_EQ(chooser->arrayDevices[0]->deviceToken, deviceTokenOf("1001"));
  EXPECT_EQ(chooser->primaryDevice->deviceToken, "dt-tablet");
  // Each candidate adds 84 to a fixed 115: two give 283, and the single one in the test of the tap
  // outside gives 199.
  EXPECT_EQ(ui::LayoutConstraint::constantOf(chooser->heightViewContent), 84 * 2 + 115);
  EXPECT_TRUE(chooser->navigationController()->isNavigationBarHidden());

  // A tap on the card stays; cancelling the question keeps the choice open.
  chooser->didSelectRow(*chooser->tableDevices.lock(), IndexPath{0, 0});
  ASSERT_TRUE(pumpUntil([this] { return popUp() != nullptr; }));
  ASSERT_TRUE(tapOnPopUp("Cancel"));
  // The same choice screen must be on top again, not a new one opened in its place.
  EXPECT_EQ(selection(), chooser);
  chooser->didSelectRow(*chooser->tableDevices.lock(), IndexPath{0, 1});
  ASSERT_TRUE(pumpUntil([this] { return popUp() != nullptr; }));
  ASSERT_TRUE(tapOnPopUp("OK"));
  // Two things end at their own pace: the choice closes, and the server forgets the tablet.
  ASSERT_TRUE(pumpUntil([this] { return selection() == nullptr && !server().devices().find("dt-tablet"); }));
  ASSERT_TRUE(waitForPrimary(*devices, "dt-desk"));
  // One request does both: it is addressed to the device that goes and names its successor in
  // make_primary, so the account is not left without a primary between two calls.
  const auto removal = requestsTo("POST", kSelf + "/device/dt-tablet");
  ASSERT_EQ(removal.size(), 1u);
  EXPECT_EQ(removal[0].queryItem("make_primary"), "dt-desk");
  EXPECT_TRUE(server().devices().find("dt-desk")->isPrimary);
  EXPECT_EQ(devices->mainPrimaryDevice->deviceToken, "dt-desk");
  EXPECT_TRUE(pumpUntil([this] { return updateHomePosts == 1; }));
}

TEST_F(DevicesTest, AfterThePrimaryGoesAFailedRefreshLeavesTheListsOverlayToTheList) {
  addDevice("dt-tablet", "Tablet");
  const auto devices = openDevices();
  const auto pushToken = platform::Base32::encode(platform::dataFromString(servicestest::kPushToken));
  // Set up after the screen has opened, so it is the refresh following the deletion that fails.
  failOnServer("GET", kSelf + "/device/" + pushToken + "/launchsync", 500, "Sync broke");
  const auto syncsBefore = launchSyncs();
  const auto listsBefore = requestsTo("GET", kSelf + "/device").size();
  // Called directly, without the choice screen, and nothing is deleted on the server, which is why
  // the Tablet row is still expected at the end.
  devices->didDeletePrimary(nullptr);
  // The call starts a sync of the account and a new load of the list. Both requests must have gone
  // out before the overlay says anything about how they ended.
  ASSERT_TRUE(pumpUntil([&] {
    return launchSyncs() == syncsBefore + 1 && requestsTo("GET", kSelf + "/device").size() == listsBefore + 1;
  }));
  waitForList();
  // The failed sync may finish after the list, so the test also waits until no activity is under
  // way before it looks at the overlay.
  ASSERT_TRUE(pumpUntil([] { return platform::ActivityTracker::shared().underWay() == 0; }));
  drainMain();
  const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
  EXPECT_FALSE(overlay && overlay->superview());
  EXPECT_EQ(updateHomePosts, 0);
  EXPECT_EQ(rowNames(*devices), std::vector<std::string>{"Tablet"});
}

// Leaves out first the primary and then the selected device; makePrimary() must return without a
// request and without leaving an overlay up.
TEST_F(DevicesTest, TheSelectionSendsNothingWithoutBothDevices) {
  auto selection = std::make_shared<PVSelectPrimaryViewController>();
  auto device = std::make_shared<PVDevice>();
  device->deviceToken = "dt-desk";
  selection->selectedDevice = device;
  selection->makePrimary();
  selection->primaryDevice = device;
  selection->selectedDevice = nullptr;
  selection->makePrimary();
  drainMain();
  // The request's path names the primary device, so this is where the second call, which has a
  // primary but no choice, would have shown up.
  EXPECT_TRUE(requestsTo("POST", kSelf + "/device/dt-desk").empty());
  const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
  EXPECT_FALSE(overlay && overlay->superview());
}

TEST_F(DevicesTest, TheSelectionClosesOnATapOutsideItsCardOnly) {
  // This identifier yields the navigation controller; the choice itself is the first screen on its
  // stack.
  auto chooser = keyvant::UIStoryboardExtension::instantiate<ui::NavigationController>("PVSelectPrimaryViewController_N");
  const auto selectionScreen = std::dynamic_pointer_cast<PVSelectPrimaryViewController>(chooser->viewControllers().front());
  auto candidate = std::make_shared<PVDevice>();
  candidate->deviceName = "Desk";
  // Set before the screen is presented, because the card's height follows from the number of
  // candidates.
  selectionScreen->arrayDevices = {candidate};
  appRoot()->present(chooser, false);
  drainMain();
  EXPECT_EQ(ui::LayoutConstraint::constantOf(selectionScreen->heightViewContent), 199);
  EXPECT_EQ(selectionScreen->view()->backgroundColor()->components().alpha, 0.8);
  const auto card = selectionScreen->viewContent.lock();
  auto& tap = *selectionScreen->view()->gestureRecognizers().front();
  // A touch on the card or on a label within it must not reach the recognizer that closes the
  // screen; a touch on the surrounding view must.
  EXPECT_FALSE(selectionScreen->shouldReceiveTouch(tap, selectionScreen->labelTitle.lock()));
  EXPECT_FALSE(selectionScreen->shouldReceiveTouch(tap, card));
  EXPECT_TRUE(selectionScreen->shouldReceiveTouch(tap, selectionScreen->view()));
  // Without the primary device there is nothing to send.
  selectionScreen->selectedDevice = candidate;
  selectionScreen->makePrimary();
  drainMain();
  // The path ends in the primary device's token, so a request sent without one would go to the
  // bare "/device/".
  EXPECT_TRUE(requestsTo("POST", kSelf + "/device/").empty());
  selectionScreen->dismissView();
  drainMain();
  EXPECT_FALSE(presentedOverRoot());
}

TEST_F(DevicesTest, TheCoachMarkShowsOnceOnTheFirstRow) {
  // Takes back the flag that SetUp sets to keep the coach mark away from the other tests.
  platform::UserDefaults::standard().set(platform::PropertyValue(false), "Coach_Devices_Tap");
  addDevice("dt-tablet", "Tablet");
  auto devices = openDevices();
  ASSERT_TRUE(devices->coachMarksController.isStarted());
  EXPECT_EQ(devices->coachMarksController.currentMark()->hintText, "Tap a device to make it primary or remove it");
  EXPECT_EQ(devices->coachMarksController.currentMark()->view.lock(), row(*devices, 0)->contentView());
  // Moving on from the mark is what stores the flag, so the mark counts as seen once it is
  // dismissed, not when it appears.
  devices->coachMarksController.next();
  EXPECT_TRUE(platform::UserDefaults::standard().boolForKey("Coach_Devices_Tap"));
  // Lets the screen disappear and appear again by hand, which gives the coach mark a second chance
  // to start; the stored flag must prevent it.
  devices->beginAppearanceTransition(false, false);
  devices->endAppearanceTransition();
  devices->beginAppearanceTransition(true, false);
  devices->endAppearanceTransition();
  waitForList();
  EXPECT_FALSE(devices->coachMarksController.isStarted());
}

}  // namespace
}  // namespace signouttest
