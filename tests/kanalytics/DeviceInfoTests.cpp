/*
 * Checks the texts and dictionaries the SDK builds out of simulated device facts. The tests change
 * facts through DeviceProfile, Application and Locale, then read them back from KASystemInfo's
 * converters or from KASystemProperties' dictionaries. A radio or battery change shows at the next
 * read, while a carrier change waits for a turn of the main queue. The facts are process-wide, so
 * the fixture resets what a test may have left behind.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "KAnalytics/common/KASystemProperties.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Application.h"
#include "tests/kanalytics/AnalyticsFixture.h"

namespace {

using kanalytics::KASystemInfo;
using kanalytics::KASystemProperties;
using platform::device::DeviceProfile;
using platform::ui::Application;

class DeviceInfoTest : public kanalyticstest::AnalyticsFixture {
 protected:
  // Both singletons outlive the test: without these resets a pad idiom, or whatever start() set
  // up, would reach the next one.
  ~DeviceInfoTest() override {
    KASystemProperties::sharedInstance().reset();
    Application::shared().reset();
  }
  // Copies the current facts, lets the caller alter some and stores the whole again, so facts the
  // caller leaves alone keep their values.
  static void changeDevice(const std::function<void(platform::ui::DeviceFacts&)>& change) {
    auto facts = Application::shared().device();
    change(facts);
    Application::shared().setDevice(facts);
  }
};

// An identifier without a known name comes back unchanged, as iPhone99,1 does. The simulator's
// x86_64 and i386 take the second argument instead.
TEST_F(DeviceInfoTest, MachineIdentifiersGiveModelNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"iPhone10,3", "iPhone X"},   {"iPhone10,6", "iPhone X"},      {"iPad6,7", "iPad Pro 12.9-inch"},
      {"iPod7,1", "iPod Touch 6G"}, {"iPhone99,1", "iPhone99,1"},    {"x86_64", "Phone"},
      {"i386", "Phone"},            {"iPad2,4", "iPad 2"},
  };
  for (const auto& [machine, name] : cases) EXPECT_EQ(KASystemInfo::modelNameFor(machine, "Phone"), name) << machine;
}

TEST_F(DeviceInfoTest, BatteryRadioAndMemoryTexts) {
  // The level is multiplied by 100 and rounded: 0.125 gives 12.5 and so 13%, where rounding to
  // even would give 12%. An unknown level of -1 is not special and reads -100%. A state outside
  // the named ones, such as 7, falls back to Unknown.
  const std::tuple<double, int, const char*> batteries[] = {
      {-1, 0, R"({"level" : "-100%", "state" : "Unknown"})"},
      {0.125, 1, R"({"level" : "13%", "state" : "Unplugged"})"},  // a tie goes away from zero
      {0.375, 2, R"({"level" : "38%", "state" : "Charging"})"},
      {1, 3, R"({"level" : "100%", "state" : "Full"})"},
      {0.5, 7, R"({"level" : "50%", "state" : "Unknown"})"},
  };
  for (const auto& [level, state, text] : batteries) EXPECT_EQ(KASystemInfo::batteryTextFor(level, state), text);

  // No radio at all and an unrecognised one differ: the first is None, the second N/A. The bare
  // LTE counts as unrecognised because the full constant name is expected.
  EXPECT_EQ(KASystemInfo::radioTextFor(std::nullopt), "None");
  EXPECT_EQ(KASystemInfo::radioTextFor("CTRadioAccessTechnologyLTE"), "LTE");
  EXPECT_EQ(KASystemInfo::radioTextFor("LTE"), "N/A");

  // 3000000000 bytes divided by 1024 three times is 2.793968 with six decimals; divided twice it
  // is 2861.02, given as the whole number 2861.
  DeviceProfile::update([](auto& settings) { settings.physicalMemory = 3000000000; });
  EXPECT_EQ(KASystemInfo::physicalMemory(), "2.793968");
  EXPECT_EQ(KASystemInfo::physicalMemoryInMb(), "2861");
}

TEST_F(DeviceInfoTest, TheDictionariesFillWhatIsMissing) {
  platform::Locale::setCurrentTimeZone("Europe/Berlin");
  DeviceProfile::update([](auto& settings) {
    settings.radioAccessTechnology = "CTRadioAccessTechnologyLTE";
    settings.carrierName = "Kelo Mobile";
  });
  // The idiom and the machine identifier are facts of the application, while the radio and carrier
  // above are settings of the device profile; the dictionary below draws on both.
  changeDevice([](auto& facts) {
    facts.idiom = platform::ui::UserInterfaceIdiom::pad;
    facts.machineIdentifier = "iPad7,5";
  });
  // Radio and carrier are both set, yet serviceprovider must be the radio's LTE. The whole
  // dictionary is compared, so an added or lost key fails as well.
  const platform::PropertyValue::Dictionary expected = {
      {"appversion", "N/A"}, {"apprelease", "N/A"}, {"serviceprovider", "LTE"}, {"libversion", "1.0"},
      {"os", "ios"},         {"timezone", "Europe/Berlin"}, {"devicetype", "iPad"}, {"osversion", "17.0"},
      {"model", "iPad 6G"},  {"ram", "4.000000"},     {"minosversion", "N/A"},
  };
  EXPECT_EQ(KASystemProperties::deviceInfo(), expected);
  // The second version gives memory in megabytes, still as text: 4 × 1024 is 4096.
  EXPECT_EQ(KASystemProperties::deviceInfoV2().at("ram"), platform::PropertyValue("4096"));
  const auto session = KASystemProperties::allProperties();
  EXPECT_EQ(session.size(), 9u);
  EXPECT_EQ(session.at("batterystatus"), platform::PropertyValue(R"({"level" : "-100%", "state" : "Unknown"})"));
  EXPECT_EQ(session.at("orientation"), platform::PropertyValue("Portrait"));
  EXPECT_EQ(KASystemInfo::getCurrentCarrier(), "Kelo Mobile");
}

TEST_F(DeviceInfoTest, TheChangingFactsFollowTheDevice) {
  auto& properties = KASystemProperties::sharedInstance();
  properties.start();
  // Read before monitoring was on, the battery stays unknown until its level changes.
  EXPECT_EQ(KASystemProperties::batteryLevel(), R"({"level" : "-100%", "state" : "Unknown"})");
  // One update carries the level and the state together, so the text must not pair the new level
  // with the old state.
  DeviceProfile::update([](auto& settings) {
    settings.batteryLevel = 0.5;
    settings.batteryState = platform::device::BatteryState::charging;
    settings.orientation = platform::device::DeviceOrientation::landscapeLeft;
  });
  EXPECT_EQ(KASystemProperties::batteryLevel(), R"({"level" : "50%", "state" : "Charging"})");
  nlohmann::json session;
  KASystemProperties::addSessionProperties(session);
  // The battery goes under batterystatus_out here, not under the batterystatus key that
  // allProperties() uses.
  EXPECT_EQ(session, (nlohmann::json{{"batterystatus_out", R"({"level" : "50%", "state" : "Charging"})"},
                                     {"orientation", "LandscapeLeft"},
                                     {"edge", "None"}}));

  // A new radio changes the device information, which the identity store treats as a new device.
  const auto before = KASystemProperties::deviceInfo();
  DeviceProfile::update([](auto& settings) { settings.radioAccessTechnology = "CTRadioAccessTechnologyWCDMA"; });
  // No turn of the main queue is needed between the update and this read, unlike for the carrier.
  EXPECT_EQ(KASystemProperties::deviceInfo().at("serviceprovider"), platform::PropertyValue("WCDMA"));
  EXPECT_NE(KASystemProperties::deviceInfo(), before);
}

TEST_F(DeviceInfoTest, TheCarrierFollowsTheProviderOnTheMainQueue) {
  DeviceProfile::update([](auto& settings) { settings.carrierName = "Kelo Mobile"; });
  // The carrier is set before start(), which picks it up at once; later changes arrive through the
  // main queue.
  KASystemProperties::sharedInstance().start();
  EXPECT_EQ(KASystemProperties::mobileServiceProvider(), "Kelo Mobile");
  DeviceProfile::update([](auto& settings) { settings.carrierName = "Roaming Partner"; });
  EXPECT_EQ(KASystemProperties::mobileServiceProvider(), "Kelo Mobile");  // not before the main queue's turn
  drainMain();
  EXPECT_EQ(KASystemProperties::mobileServiceProvider(), "Roaming Partner");
  DeviceProfile::update([](auto& settings) { settings.carrierName.reset(); });
  drainMain();
  // A carrier that goes away must clear the kept name, not leave the last one standing.
  EXPECT_EQ(KASystemProperties::mobileServiceProvider(), std::nullopt);
  // The carrier is kept, never sent: the radio stands for the provider.
  EXPECT_EQ(KASystemProperties::deviceInfo().at("serviceprovider"), platform::PropertyValue("None"));
}

TEST_F(DeviceInfoTest, TheLibraryVersionIsTheSdkResourceBundles) {
  // The expected version is read from the bundle instead of written out, so a new SDK version
  // needs no change here.
  const auto resources = kanalytics::KABundle::getAnalyticBundle();
  ASSERT_TRUE(resources);
  const auto version = resources->objectForInfoDictionaryKey("CFBundleShortVersionString");
  // Asserted, not just expected, because the lines below dereference both the entry and its
  // string.
  ASSERT_TRUE(version && version->stringValue());
  EXPECT_EQ(KASystemProperties::libraryVersion(), *version->stringValue());
  EXPECT_EQ(KASystemProperties::deviceInfo().at("libversion"), *version);
  EXPECT_EQ(KASystemProperties::allProperties().at("libversion"), *version);
}

}  // namespace
