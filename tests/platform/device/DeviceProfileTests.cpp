/*
 * Checks the simulated device settings: permission requests, reset, change notifications and the
 * vendor identifier. DeviceProfile is used through static functions, so its state is shared by the
 * whole process and outlives a single test. Tests change it through a callback given to update,
 * then read it back through current or a dedicated getter. The fixture resets it around each test,
 * which the checks of default values depend on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/NotificationCenter.h"

using platform::device::DeviceProfile;
using platform::device::DeviceSettings;
using platform::device::PermissionStatus;

namespace {

// Resets on both sides: before, so a test starts from defaults whatever ran earlier, and after, so
// its changes do not reach later tests.
class DeviceProfileTest : public ::testing::Test {
 protected:
  DeviceProfileTest() { DeviceProfile::reset(); }
  ~DeviceProfileTest() override { DeviceProfile::reset(); }
};

// One request: the status beforehand, the answer the user would give if asked, and the status
// expected afterwards.
struct PermissionCase {
  const char* name;
  PermissionStatus before;
  bool userAllows;
  PermissionStatus after;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PermissionCase. Without it, failures would print the raw bytes of the struct.
void PrintTo(const PermissionCase& param, std::ostream* out) { *out << param.name; }

class DevicePermissionRequest : public DeviceProfileTest,
                                public ::testing::WithParamInterface<PermissionCase> {};

// The user is asked only once; a decided permission keeps its status whatever the user would say.
TEST_P(DevicePermissionRequest, AsksOnlyWhileUndecidedAndKeepsTheAnswer) {
  const auto& param = GetParam();
  DeviceProfile::update([&](DeviceSettings& settings) {
    settings.camera = {param.before, param.userAllows};
  });

  // The pointer to member selects which permission is requested. The returned status and the
  // stored one are checked separately, since either could be wrong alone.
  EXPECT_EQ(DeviceProfile::requestPermission(&DeviceSettings::camera), param.after);
  EXPECT_EQ(DeviceProfile::current().camera.status, param.after);
  EXPECT_EQ(DeviceProfile::current().notifications.status, PermissionStatus::notDetermined)
      << "another permission changed";
}

// The last argument turns each row name into part of the test name, so names must be unique and
// keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Device, DevicePermissionRequest,
    ::testing::Values(
        PermissionCase{"undecided_allowed", PermissionStatus::notDetermined, true,
                       PermissionStatus::authorized},
        PermissionCase{"undecided_refused", PermissionStatus::notDetermined, false, PermissionStatus::denied},
        PermissionCase{"denied_stays", PermissionStatus::denied, true, PermissionStatus::denied},
        PermissionCase{"authorized_stays", PermissionStatus::authorized, false, PermissionStatus::authorized},
        PermissionCase{"restricted_stays", PermissionStatus::restricted, true, PermissionStatus::restricted}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceProfileTest, ResetForgetsEveryChange) {
  DeviceProfile::update([](DeviceSettings& settings) {
    settings.passcodeSet = false;
    settings.ownerCheckAnswer.reset();
    settings.hasCamera = false;
  });
  // Moves the permission away from notDetermined, so the reset has a decision to undo as well as
  // plain settings.
  DeviceProfile::requestPermission(&DeviceSettings::notifications);

  DeviceProfile::reset();

  const auto settings = DeviceProfile::current();
  EXPECT_TRUE(settings.passcodeSet);
  EXPECT_TRUE(settings.ownerCheckAnswer.has_value());
  EXPECT_TRUE(settings.hasCamera);
  EXPECT_EQ(settings.notifications.status, PermissionStatus::notDetermined);
}

}  // namespace

namespace {

TEST_F(DeviceProfileTest, ChangesOfTheBatteryRadioAndOrientationAreAnnounced) {
  // Declared before the observation tokens and therefore destroyed after them, since the callbacks
  // hold a reference to it.
  std::vector<std::string> posted;
  std::vector<platform::NotificationToken> observations;
  for (const char* name : {DeviceProfile::kBatteryLevelDidChangeNotification,
                           DeviceProfile::kOrientationDidChangeNotification,
                           DeviceProfile::kRadioAccessTechnologyDidChangeNotification,
                           DeviceProfile::kCellularProviderDidUpdateNotification}) {
    observations.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, nullptr, [&posted](const platform::Notification& notification) { posted.push_back(notification.name); }));
  }
  // Unmonitored, the battery reads unknown and its changes go unannounced.
  EXPECT_EQ(DeviceProfile::batteryLevel(), -1);
  EXPECT_EQ(DeviceProfile::batteryState(), platform::device::BatteryState::unknown);
  // This level is stored although it is not announced; it becomes readable once monitoring is on.
  DeviceProfile::update([](DeviceSettings& settings) { settings.batteryLevel = 0.3; });
  EXPECT_TRUE(posted.empty());

  DeviceProfile::setBatteryMonitoringEnabled(true);
  // Enabling monitoring reveals the stored 0.3 but posts nothing itself, as the final list has a
  // single battery entry.
  EXPECT_EQ(DeviceProfile::batteryLevel(), 0.3);
  // Four changes in one update must give four notifications, one each, in the order of the list
  // below.
  DeviceProfile::update([](DeviceSettings& settings) {
    settings.batteryLevel = 0.2;
    settings.orientation = platform::device::DeviceOrientation::faceUp;
    settings.radioAccessTechnology = "CTRadioAccessTechnologyLTE";
    settings.carrierName = "Kelo Mobile";
  });
  // A setting without a notification: this update must add nothing, nor repeat the four earlier
  // announcements.
  DeviceProfile::update([](DeviceSettings& settings) { settings.passcodeSet = false; });
  // Compared right after the updates, so delivery has to finish before update returns. The names
  // are spelled out to pin the text behind the constants.
  EXPECT_EQ(posted, (std::vector<std::string>{"DeviceBatteryLevelDidChangeNotification",
                                              "DeviceOrientationDidChangeNotification",
                                              "RadioAccessTechnologyDidChangeNotification",
                                              "CellularProviderDidUpdateNotification"}));
}

TEST_F(DeviceProfileTest, TheVendorIdentifierLastsForOneInstallation) {
  platform::TemporaryDeviceDirectory device;
  const auto first = DeviceProfile::identifierForVendor();
  // The usual UUID text form: 32 digits and 4 hyphens, the first hyphen after eight digits.
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(first[8], '-');
  EXPECT_EQ(DeviceProfile::identifierForVendor(), first);
  // Deleting the app container plays the part of an uninstall. The next call must notice and make
  // a new identifier, so a value remembered only in memory would fail here.
  std::filesystem::remove_all(platform::DeviceDirectory::appContainer());
  EXPECT_NE(DeviceProfile::identifierForVendor(), first);
}

}  // namespace
