/*
 * Checks how device and app records are built from the server's JSON and how they survive being
 * stored and read back. Reading from the server is lenient, so missing or mistyped values turn
 * into defaults, whereas decoding a stored record is strict and refuses it when a required field
 * is absent. Some fields are derived once, while the record is built: the creation time as text
 * and the picture addresses. Locale, time zone and image host must therefore be set before the
 * constructor runs.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/MultiUserUtil/PVApps.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/PVEnvironment.h"
#include "app/Utils/StoredRecordDecoder.h"
#include "app/Utils/StoredRecordEncoder.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/URL.h"
#include "tests/app/records/AccountCoreFixture.h"

namespace {

using keyvant::PVApps;
using keyvant::PVDevice;
using keyvant::StoredRecordDecoder;
using keyvant::StoredRecordEncoder;
using nlohmann::json;

// Comparing parsed JSON instead of text keeps white space and the order of keys out of the checks.
template <class Record>
json storedRecordJSON(const Record& record) {
  return json::parse(StoredRecordEncoder::encodeDocument(record).value());
}

class RecordsPVDevice : public recordstest::AccountCoreFixture {};

TEST_F(RecordsPVDevice, ReadsTheServersDeviceObject) {
  const PVDevice device(json{{"created_time", 1704067199999LL},
                             {"device_name", "Ada's phone"},
                             {"device_info", "iPhone 15"},
                             {"device_token", "tok"},
                             {"app_version", "3.1"},
                             {"apns_mode", "PRD"},
                             {"os_version", "17.2"},
                             {"is_verified", true},
                             {"app_id", "com.kelo.inhouse.keyvant"},
                             {"is_primary", true},
                             {"is_current_device", true},
                             {"mode", 2}});
  // 1704067199999 ms is 23:59:59.999 UTC on 31 December 2023. The expected text has neither
  // seconds nor milliseconds and depends on the locale and time zone in force.
  EXPECT_EQ(device.createdTime, "31 Dec 2023,11:59 PM");
  EXPECT_EQ(device.deviceName, "Ada's phone");
  EXPECT_EQ(device.deviceModel, "iPhone 15");
  EXPECT_EQ(device.deviceToken, "tok");
  EXPECT_EQ(device.appVersion, "3.1");
  EXPECT_EQ(device.apnsMode, "PRD");
  EXPECT_EQ(device.OSVersion, "17.2");
  EXPECT_TRUE(device.isVerified);
  EXPECT_EQ(device.appId, "com.kelo.inhouse.keyvant");
  EXPECT_TRUE(device.isPrimary);
  EXPECT_TRUE(device.isCurrentDevice);
  EXPECT_EQ(device.mode, 2);
}

// Values are not converted between types: a number in quotes, the text "true" and the number 1 for
// a boolean all count as missing. An absent name becomes "---", other absent texts become empty,
// and mode becomes 0.
TEST_F(RecordsPVDevice, MissingOrMistypedValuesGiveDefaults) {
  const PVDevice device(json{{"created_time", "1704067199999"},
                             {"device_info", 15},
                             {"is_primary", "true"},
                             {"is_verified", 1},
                             {"mode", "2"}});
  EXPECT_EQ(device.createdTime, "");
  EXPECT_EQ(device.deviceName, "---");
  EXPECT_EQ(device.deviceModel, "");
  EXPECT_FALSE(device.isPrimary);
  EXPECT_FALSE(device.isVerified);
  EXPECT_EQ(device.mode, 0);
  EXPECT_EQ(PVDevice(json::array()).deviceName, "---");
  // A record built without JSON keeps an empty name; the "---" placeholder appears only when a
  // server object is read.
  EXPECT_EQ(PVDevice().deviceName, "");
}

// The first row would show 1 January 2024 if the time were rounded to the nearest second, so the
// fraction must be cut off. In Kolkata, 5:30 ahead of UTC, the same instant is 5:29 AM on the next
// day. Zero is a real time, the start of 1970, and must not be taken for a missing one.
TEST_F(RecordsPVDevice, CreationTimeDropsTheMillisecondsAndFollowsTheDeviceSettings) {
  const struct {
    std::int64_t milliseconds;
    const char* locale;
    const char* zone;
    const char* text;
  } cases[] = {
      {1704067199999, "en_US", "UTC", "31 Dec 2023,11:59 PM"},
      {1704067140000, "en_US", "UTC", "31 Dec 2023,11:59 PM"},
      {1704067200000, "en_US", "UTC", "1 Jan 2024,12:00 AM"},
      {1704067199999, "en_US", "Asia/Kolkata", "1 Jan 2024,5:29 AM"},
      {0, "en_GB", "UTC", "1 Jan 1970,12:00 am"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Both settings must be in place before the record is built, because createdTime is formatted
    // there and kept as text.
    platform::Locale::setCurrentIdentifier(c.locale);
    platform::Locale::setCurrentTimeZone(c.zone);
    EXPECT_EQ(PVDevice(json{{"created_time", c.milliseconds}}).createdTime, c.text);
  }
}

// The same token with another name is equal, the same name with another token is not, and
// comparing with null gives false.
TEST_F(RecordsPVDevice, DevicesAreEqualByTokenAlone) {
  const auto a = std::make_shared<PVDevice>(json{{"device_token", "t"}, {"device_name", "a"}});
  const auto b = std::make_shared<PVDevice>(json{{"device_token", "t"}, {"device_name", "b"}});
  const auto c = std::make_shared<PVDevice>(json{{"device_token", "u"}, {"device_name", "a"}});
  EXPECT_TRUE(a->isEqual(b));
  EXPECT_FALSE(a->isEqual(c));
  EXPECT_FALSE(a->isEqual(nullptr));
}

TEST_F(RecordsPVDevice, StoredFormHoldsEveryFieldAndRequiresThem) {
  const PVDevice device(json{{"device_token", "t/1"}, {"mode", 3}, {"is_primary", true}});
  const json stored = storedRecordJSON(device);
  // Three values were sent, yet all twelve fields are written, with defaults filling the rest.
  EXPECT_EQ(stored.size(), 12u);
  EXPECT_EQ(stored["deviceName"], "---");
  const auto back = StoredRecordDecoder::decodeDocument<PVDevice>(stored.dump());
  ASSERT_TRUE(back);
  EXPECT_EQ(storedRecordJSON(*back), stored);

  for (const auto& [key, value] : stored.items()) {
    SCOPED_TRACE(key);
    // The loop walks over stored, so the key is erased from a copy. Each pass thus lacks exactly
    // one field, which proves that each of the twelve is required.
    json without = stored;
    without.erase(key);
    EXPECT_FALSE(StoredRecordDecoder::decodeDocument<PVDevice>(without.dump()));
  }
  json wrong = stored;
  // The constructor would turn this text into mode 0; the stored form refuses the whole record
  // instead.
  wrong["mode"] = "3";
  EXPECT_FALSE(StoredRecordDecoder::decodeDocument<PVDevice>(wrong.dump()));
}

class RecordsPVApps : public recordstest::AccountCoreFixture {};

TEST_F(RecordsPVApps, DerivesImageAddressesFromTheLowerCasedName) {
  const PVApps app(json{{"app_name", "Quillo"},
                        {"display_name", "Kelo Quillo"},
                        {"app_type", "1"},
                        {"description", "Notes"},
                        {"app_schema", "keloquillo://"},
                        {"short_title", "Notes"},
                        {"long_title", "Notes for teams"}});
  // The lower-cased name "quillo" is used twice, as the folder and as the file name of the logo.
  // The other pictures have fixed file names inside that folder.
  const std::string base = "https://accounts.kelo.test/images/mobileapps/quillo/";
  EXPECT_EQ(app.logoImagePath, base + "quillo.png");
  EXPECT_EQ(app.bigImageURL, base + "pvld_big.png");
  EXPECT_EQ(app.lineDrawingSmallImageURL, base + "ld_pvl_small.png");
  EXPECT_EQ(app.lineDrawingBigImageURL, base + "ld_pvl_big.png");
  EXPECT_EQ(app.lineDrawingDetailImageURL, base + "ld_pvld_big.png");
  EXPECT_EQ(app.smallImageURL, base + "pvld_small.png");
  // The default picture is the small one, so both fields hold the same address, while defaultImage
  // stays empty.
  EXPECT_EQ(app.defaultImagePath, base + "pvld_small.png");
  EXPECT_EQ(app.defaultImage, "");
  EXPECT_EQ(app.type, "1");
  EXPECT_EQ(app.appDescription, "Notes");
  EXPECT_EQ(app.redirectScheme, "keloquillo://");
  EXPECT_EQ(app.shortTitle, "Notes");
  EXPECT_EQ(app.longTitle, "Notes for teams");
}

// Each address names its own file: a "?" or a blank in the name would otherwise end the path or
// spoil the address, and the seven pictures would all be asked for at one path.
TEST_F(RecordsPVApps, ImageAddressesEscapeTheNameAsAPathSegment) {
  // Lower-casing touches the name but not the escapes, which keep capital hex digits as in %3F. A
  // slash becomes %2F, so "desk/100%" stays a single folder, and the percent sign itself becomes
  // %25. The last row holds the punctuation that needs no escape.
  const struct {
    const char* appName;
    const char* folder;
  } cases[] = {
      {"KeloMail???", "kelomail%3F%3F%3F"},
      {"Kelo Notes #2", "kelo%20notes%20%232"},
      {"desk/100%", "desk%2F100%25"},
      {"helpa-desk_v1.2~", "helpa-desk_v1.2~"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.appName);
    const PVApps app(json{{"app_name", c.appName}});
    const std::string folder = std::string("/images/mobileapps/") + c.folder + "/";
    const auto logo = platform::URL::make(app.logoImagePath);
    ASSERT_TRUE(logo);
    // The raw path still has its escapes. In a decoded path an escaped slash would look like a
    // separator and the comparison would prove nothing.
    EXPECT_EQ(logo->rawComponents().path, folder + c.folder + ".png");
    EXPECT_FALSE(logo->query());
    for (const auto* address : {&app.bigImageURL, &app.lineDrawingSmallImageURL, &app.lineDrawingBigImageURL,
                                &app.lineDrawingDetailImageURL, &app.smallImageURL, &app.defaultImagePath}) {
      const auto url = platform::URL::make(*address);
      ASSERT_TRUE(url) << *address;
      EXPECT_TRUE(url->rawComponents().path.starts_with(folder)) << *address;
      EXPECT_FALSE(url->query()) << *address;
    }
    EXPECT_EQ(app.app_name, c.appName) << "the name itself is kept as sent";
  }
}

TEST_F(RecordsPVApps, MissingTextsBecomeEmptyAndTheImageHostCanMove) {
  // Must precede the constructor, which builds the addresses from the host in force at that
  // moment.
  keyvant::PVEnvironment::shared().setLauncherImagesHost("127.0.0.1:8443");
  const PVApps app(json{{"app_name", 7}});
  EXPECT_EQ(app.app_name, "");
  EXPECT_EQ(app.display_name, "");
  EXPECT_EQ(app.appDescription, "");
  EXPECT_EQ(app.type, "");
  // The mistyped name counts as empty, so both places that use it collapse: the folder leaves a
  // double slash and the file is just ".png".
  EXPECT_EQ(app.logoImagePath, "https://127.0.0.1:8443/images/mobileapps//.png");
}

// An empty display name falls back to the app name just as an absent one does. The maker's name is
// matched in any case, a dash or a tab after it goes too, and the words are capitalised with the
// rest in lower case, so "KELO jabbro DESK" gives "Jabbro Desk". Blanks at the ends go, but the
// double blank inside "Salix  Notes" stays.
TEST_F(RecordsPVApps, DisplayNameDropsTheMakersNameAndDashes) {
  const struct {
    std::optional<std::string> displayName, appName;
    const char* shown;
  } cases[] = {
      {"Kelo Quillo", "quillo", "Quillo"},
      {"", "kelo-helpa", "Helpa"},
      {std::nullopt, "KELO jabbro DESK", "Jabbro Desk"},
      {"  kelo\tsalix  notes ", "x", "Salix  Notes"},
      {std::nullopt, std::nullopt, ""},
      {"", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    PVApps app;
    // Set directly, because building from JSON turns a missing name into an empty text and could
    // not produce the nullopt rows.
    app.display_name = c.displayName;
    app.app_name = c.appName;
    EXPECT_EQ(app.displayName(), c.shown);
  }
}

TEST_F(RecordsPVApps, StoredFormLeavesOutAbsentNamesAndRequiresTheRest) {
  // A record built without JSON has no app_name, display_name or appDescription, and those keys
  // are left out instead of written as null. The remaining twelve are always written, and decoding
  // accepts the three gaps.
  const json plain = storedRecordJSON(PVApps());
  EXPECT_FALSE(plain.contains("app_name"));
  EXPECT_FALSE(plain.contains("display_name"));
  EXPECT_FALSE(plain.contains("appDescription"));
  EXPECT_EQ(plain.size(), 12u);
  EXPECT_TRUE(StoredRecordDecoder::decodeDocument<PVApps>(plain.dump()));

  const json filled = storedRecordJSON(PVApps(json{{"app_name", "Quillo"}}));
  const auto back = StoredRecordDecoder::decodeDocument<PVApps>(filled.dump());
  ASSERT_TRUE(back);
  EXPECT_EQ(storedRecordJSON(*back), filled);

  json withoutType = filled;
  // Leaving out a field other than those three makes the stored record unreadable.
  withoutType.erase("type");
  EXPECT_FALSE(StoredRecordDecoder::decodeDocument<PVApps>(withoutType.dump()));
}

}  // namespace
