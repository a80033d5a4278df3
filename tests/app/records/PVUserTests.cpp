/*
 * Checks how a PVUser record is encoded to JSON, decoded, turned into display and policy values,
 * and stored in the keychain. Small helpers convert a record to parsed JSON, build one from JSON,
 * or read one back from its keychain item, so a test can compare what was set with what was
 * written. Tests of the format start from a minimal or a completely filled record and alter it.
 * Tests of storage call a method on the record and then reread the keychain or the user defaults.
 * The keychain, the defaults and the device profile are reached through static calls, so they are
 * state outside any single record.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/MultiUserUtil/MFAPolicy.h"
#include "app/MultiUserUtil/PVApps.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PasswordPolicy.h"
#include "app/MultiUserUtil/UserNotifications.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/records/AccountCoreFixture.h"

namespace {

using keyvant::KVKeyChainWrapper;
using keyvant::MFAModes;
using keyvant::PVUser;
using nlohmann::json;
using recordstest::kConfiguration;

// Returns parsed JSON so that comparisons ignore whitespace and slash escaping. If the record
// can't be encoded, value() throws and the calling test fails there.
json jsonOf(const PVUser& user) { return json::parse(platform::stringFromData(user.jsonData().value())); }

std::shared_ptr<PVUser> userFrom(const json& document) {
  return PVUser::fromJSONData(platform::dataFromString(document.dump()));
}

// The stored form of a new record: every required key and the optionals a new record fills.
json newRecordJSON(const std::string& kuid) {
  // The empty lists are spelled json::array() because an empty brace pair would become null, which
  // is not equal to an empty list.
  return {{"isCurrentUser", false},
          {"kuid", kuid},
          {"isBiometric", false},
          {"modePref", -1},
          {"isRecovery", false},
          {"isPasswordless", false},
          {"isRestrictSigninEnabled", false},
          {"hasPassphrase", false},
          {"hasBackupNumber", false},
          {"isTPSyncEnabled", false},
          {"shouldPromptPassphrase", false},
          {"skippedBasicPromotion", false},
          {"skippedSecondaryPromotion", false},
          {"isHelpaSDKSignedIn", false},
          {"installedApps", json::array()},
          {"noninstalledApps", json::array()}};
}

// The item's account is the prefix plus the kuid, so "1234" is looked up as "PVUSER_1234". Returns
// nullopt when no such item is stored.
std::optional<platform::Data> storedRecordData(const std::string& kuid) {
  return KVKeyChainWrapper::dataForKey("PVUSER_" + kuid, kConfiguration.bundleService(),
                                       kConfiguration.extnGroup());
}

// Decodes the item afresh on each call, so it shows what was stored and not what the caller's
// object holds. A missing item and an unreadable one both give nullptr.
std::shared_ptr<PVUser> storedRecord(const std::string& kuid) {
  const auto data = storedRecordData(kuid);
  return data ? PVUser::fromJSONData(*data) : nullptr;
}

// A record with every field filled.
std::shared_ptr<PVUser> filledUser() {
  auto user = std::make_shared<PVUser>("1234");
  // The list is optional and starts out unset, so it has to be created before anything is pushed.
  // The same goes for tpAuthenticatorSecrets below.
  user->notifications.emplace();
  user->notifications->push_back(std::make_shared<keyvant::UserNotifications>(
      json{{"aps", {{"category", "ALERT_PUSH"}}}, {"rfid", "sub_category=0&time=5&kuid=1234"}}));
  user->isCurrentUser = true;
  user->APNSToken = "a1b2";
  user->baseURL = "https://accounts.kelo.test";
  user->userEmail = "ada@kelo.test";
  // The zero byte and 0xFF show that arbitrary binary survives the text format. The final 0xFF
  // also puts a slash at the end of the Base64 form, which the escaping test relies on.
  user->photoData = platform::Data{0x89, 'P', 'N', 'G', 0x00, 0xFF};
  user->primaryDeviceName = "Phone";
  user->isBiometric = true;
  user->modePref = 2;
  user->isRecovery = true;
  user->isPasswordless = true;
  user->isRestrictSigninEnabled = true;
  user->passPhrase = "correct horse";
  user->totpSecret = "JBSWY3DP";
  user->hasPassphrase = true;
  user->hasBackupNumber = true;
  // Both times are too large for 32 bits, so a narrower integer anywhere on the way would change
  // them.
  user->newPassphraseTime = 1700000000123;
  user->oldPassphraseTime = 1600000000123;
  user->isTPSyncEnabled = true;
  user->shouldPromptPassphrase = true;
  user->encryptSecretKey = "k";
  user->oauthPublicKey = "MIIB/AB+==";
  user->profile = std::make_shared<keyvant::PVProfile>(json{{"firstName", "Ada"}, {"gender", 1}});
  user->device = std::make_shared<keyvant::PVDevice>(json{{"device_token", "tok"}, {"is_primary", true}});
  user->passwordPolicy = std::make_shared<keyvant::PasswordPolicy>(json{{"min_length", 8}});
  user->mfaPolicy = std::make_shared<keyvant::MFAPolicy>(json{{"allowed_modes", "11"}});
  user->tpAuthenticatorSecrets.emplace();
  user->tpAuthenticatorSecrets->push_back(
      std::make_shared<keyvant::PVAuthenticatorSecret>("otpauth://totp/x?secret=S"));
  user->skippedBasicPromotion = true;
  user->skippedSecondaryPromotion = true;
  user->isHelpaSDKSignedIn = true;
  user->installedApps.push_back(std::make_shared<keyvant::PVApps>(json{{"app_name", "Quillo"}}));
  // A default-built app must still encode everything the decoder demands, since an app given as an
  // empty object makes the whole record unreadable.
  user->noninstalledApps.push_back(std::make_shared<keyvant::PVApps>());
  user->isMigrated = true;
  // One half is exact in binary floating point, so the round trip can be compared with plain
  // equality.
  user->lastSynced = 726000000.5;
  return user;
}

class RecordsPVUser : public recordstest::AccountCoreFixture {};

TEST_F(RecordsPVUser, ANewRecordEncodesExactlyItsRequiredFieldsAndDefaults) {
  // Equality of the whole object also catches extra keys, such as an unset optional written out as
  // null.
  EXPECT_EQ(jsonOf(PVUser("1234")), newRecordJSON("1234"));
}

TEST_F(RecordsPVUser, AFilledRecordSurvivesARoundTrip) {
  const auto user = filledUser();
  const auto back = userFrom(jsonOf(*user));
  ASSERT_TRUE(back);
  EXPECT_EQ(jsonOf(*back), jsonOf(*user));
  // Comparing the two JSON forms can't reveal a field that the encoder leaves out, because it
  // would be absent from both. These checks look at decoded values directly.
  EXPECT_EQ(back->photoData, user->photoData);
  EXPECT_EQ(back->lastSynced, 726000000.5);
  EXPECT_EQ(back->newPassphraseTime, 1700000000123);
  EXPECT_EQ(back->device->deviceToken, "tok");
  EXPECT_EQ(back->installedApps.at(0)->app_name, "Quillo");
  EXPECT_EQ(back->tpAuthenticatorSecrets->at(0)->secret, "S");
  EXPECT_EQ(back->notifications->at(0)->type, keyvant::NotificationType::SigninAlert);
}

TEST_F(RecordsPVUser, WritesPrettyPrintedJSONWithEscapedSlashes) {
  // The raw text is searched because parsing it would discard the indentation and the escapes
  // under test.
  const std::string text = platform::stringFromData(filledUser()->jsonData().value());

  EXPECT_NE(text.find("\n  \"baseURL\": \"https:\\/\\/accounts.kelo.test\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"oauthPublicKey\": \"MIIB\\/AB+==\""), std::string::npos) << text;
  EXPECT_EQ(text.find("//"), std::string::npos);
  // The bytes 89 50 4E encode to "iVBO" and 47 00 FF to "RwD/", whose slash is then escaped like
  // any other.
  EXPECT_NE(text.find("\"photoData\": \"iVBORwD\\/\""), std::string::npos) << text;
}

TEST_F(RecordsPVUser, ReadsAnyOrderWhitespaceAndSlashForm) {
  // In a raw string literal the \/ reaches the parser unchanged as a JSON escape. The unknown key
  // must be skipped without an error.
  const std::string text = R"({ "noninstalledApps":[],"installedApps":[ ],
      "isHelpaSDKSignedIn":false,"skippedSecondaryPromotion":false,"skippedBasicPromotion":false,
      "isRestrictSigninEnabled":false,"isPasswordless":false,"isRecovery":false,"modePref":1,
      "isBiometric":false,"kuid":"77","isCurrentUser":false,
      "baseURL":"https:\/\/one.kelo.test/x" , "unknownKey": {"a": [1, 2]} })";
  const auto user = PVUser::fromJSONData(platform::dataFromString(text));
  ASSERT_TRUE(user);
  EXPECT_EQ(user->kuid, "77");
  EXPECT_EQ(user->baseURL, "https://one.kelo.test/x");
  EXPECT_EQ(user->modePref, 1);
  // A key left out reads as nullopt and not as false, although a newly created record writes false
  // for it.
  EXPECT_EQ(user->hasPassphrase, std::nullopt);
  EXPECT_EQ(user->isTPSyncEnabled, std::nullopt);
}

// Decoding is all or nothing: a wrong type in an optional field or inside a nested record rejects
// the whole record. Values are not converted either, so 1 is no Boolean and 1.5 is not rounded.
TEST_F(RecordsPVUser, ABadFieldAnywhereMakesTheRecordUnreadable) {
  const struct {
    const char* name;
    const char* pointer;
    json value;
    // Tells a missing key from a key that is present with the value null, since nullptr in the
    // value column could mean either.
    bool remove;
  } cases[] = {
      {"no installed apps", "/installedApps", nullptr, true},
      {"no kuid", "/kuid", nullptr, true},
      {"null modePref", "/modePref", nullptr, false},
      {"fractional modePref", "/modePref", 1.5, false},
      {"numeric Boolean", "/isBiometric", 1, false},
      {"text Boolean", "/isRecovery", "false", false},
      {"numeric kuid", "/kuid", 1234, false},
      {"optional of the wrong type", "/hasPassphrase", "yes", false},
      {"photo that is not Base64", "/photoData", "not base64!", false},
      {"alert of an unknown kind", "/notifications", json::array({{{"type", 7}}}), false},
      {"alert list of texts", "/notifications", json::array({"x"}), false},
      {"device without a token", "/device", json{{"deviceName", "x"}}, false},
      {"profile that is a list", "/profile", json::array(), false},
      {"app without a type", "/installedApps", json::array({json::object()}), false},
      {"policy without its Boolean", "/passwordPolicy", json::object(), false},
      {"lastSynced as text", "/lastSynced", "today", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins with a fresh valid document, so its single change is what makes decoding
    // fail.
    json document = newRecordJSON("1");
    const json::json_pointer pointer(c.pointer);
    if (c.remove) {
      // Erases by plain key, which works because every pointer in the table is one level deep:
      // "/kuid" gives "kuid".
      document.erase(pointer.back());
    } else {
      // Assigning through the pointer also creates the key if it is missing, as with "/photoData",
      // which a new record doesn't contain.
      document[pointer] = c.value;
    }
    EXPECT_FALSE(userFrom(document));
  }
}

TEST_F(RecordsPVUser, NullsAndMissingOptionalsReadAsAbsent) {
  json document = newRecordJSON("1");
  document["profile"] = nullptr;
  document["APNSToken"] = nullptr;
  document.erase("hasBackupNumber");
  const auto user = userFrom(document);
  ASSERT_TRUE(user);
  EXPECT_FALSE(user->profile);
  EXPECT_EQ(user->APNSToken, std::nullopt);
  EXPECT_EQ(user->hasBackupNumber, std::nullopt);
  // An absent optional is left out again when the record is encoded, so decoding and saving does
  // not turn it into false or null.
  EXPECT_FALSE(jsonOf(*user).contains("hasBackupNumber"));
}

// Raw values 0, 1 and 2 select a mode, and any other number, negative or too large, reads as None.
// isMFA() is true exactly when a mode is selected.
TEST_F(RecordsPVUser, PreferenceFollowsTheRawValue) {
  const struct {
    std::int64_t modePref;
    MFAModes preference;
  } cases[] = {{-1, MFAModes::None}, {0, MFAModes::Push}, {1, MFAModes::ScanQR},
               {2, MFAModes::TOTP},  {7, MFAModes::None}, {-9, MFAModes::None}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modePref);
    PVUser user("1");
    user.modePref = c.modePref;
    EXPECT_EQ(user.preference(), c.preference);
    EXPECT_EQ(user.isMFA(), c.preference != MFAModes::None);
  }
  PVUser user("1");
  user.setPreference(MFAModes::ScanQR);
  EXPECT_EQ(user.modePref, 1);
}

// The parts appear in a fixed order, joined by a comma and a space. A raw value without a mode is
// still described as "Push Notification": 7 and -1 both give that text although preference()
// returns None for them.
TEST_F(RecordsPVUser, ModeDetailsJoinWhatApplies) {
  const struct {
    bool passwordless;
    std::int64_t modePref;
    bool biometric;
    const char* details;
  } cases[] = {
      {true, 2, true, "Passwordless, Time-based OTP, Face ID"},
      {false, 7, false, "Push Notification"},
      {false, -1, true, "Push Notification, Face ID"},
      {true, 1, false, "Passwordless, Scan QR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.details);
    PVUser user("1");
    user.isPasswordless = c.passwordless;
    user.modePref = c.modePref;
    user.isBiometric = c.biometric;
    EXPECT_EQ(user.modeDetails(), c.details);
  }
}

TEST_F(RecordsPVUser, ModeDetailsNameTheDevicesBiometry) {
  using platform::device::BiometryKind;
  // Face ID is named even when nothing is enrolled, and a device of kind none gets the Touch ID
  // text. The kind alone decides the wording in these cases.
  const struct {
    BiometryKind kind;
    bool enrolled;
    const char* details;
  } cases[] = {
      {BiometryKind::faceID, false, "Push Notification, Face ID"},
      {BiometryKind::touchID, true, "Push Notification, Touch ID"},
      {BiometryKind::none, true, "Push Notification, Touch ID"},
  };
  // One user serves all the cases, so the text must be worked out from the current device profile
  // on each call and not kept from an earlier one.
  PVUser user("1");
  user.isBiometric = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.details);
    platform::device::DeviceProfile::update([&c](platform::device::DeviceSettings& settings) {
      settings.biometry = c.kind;
      settings.biometricsEnrolled = c.enrolled;
    });
    EXPECT_EQ(user.modeDetails(), c.details);
  }
}

TEST_F(RecordsPVUser, DerivedValuesFollowTheNestedRecords) {
  PVUser user("1");
  EXPECT_FALSE(user.isPrimary());
  // Without a device the setter has nowhere to put the value: it is dropped, and no device is
  // created to hold it.
  user.setIsPrimary(true);
  EXPECT_FALSE(user.isPrimary());
  EXPECT_FALSE(user.device);
  EXPECT_EQ(user.encryptedDeviceToken(), std::nullopt);
  EXPECT_FALSE(user.isMFAEnforced());

  user.device = std::make_shared<keyvant::PVDevice>(json{{"device_token", "server-token"}});
  user.setIsPrimary(true);
  EXPECT_TRUE(user.isPrimary());
  EXPECT_EQ(user.encryptedDeviceToken(), "server-token");
  // The presence of a policy with allowed modes "0" is enough for enforcement, whereas a user
  // without a policy is not enforced.
  user.mfaPolicy = std::make_shared<keyvant::MFAPolicy>(json{{"allowed_modes", "0"}});
  EXPECT_TRUE(user.isMFAEnforced());

  // isMigrated has three states, and only true counts as a V1 user. Both unset and false give
  // false, and the setter writes through to the same field.
  EXPECT_FALSE(user.isV1User());
  user.isMigrated = false;
  EXPECT_FALSE(user.isV1User());
  user.setIsV1User(true);
  EXPECT_EQ(user.isMigrated, true);
  EXPECT_TRUE(user.isV1User());
}

TEST_F(RecordsPVUser, SaveWritesTheSharedKeychainItem) {
  const auto user = filledUser();
  user->save();

  const auto items =
      KVKeyChainWrapper::itemsForService(kConfiguration.bundleService(), kConfiguration.extnGroup());
  ASSERT_TRUE(items);
  // Exactly one item is expected, so the service must hold nothing before the save.
  ASSERT_EQ(items->size(), 1u);
  EXPECT_EQ((*items)[0].account, "PVUSER_1234");
  // Encoding the unchanged record a second time has to give the same bytes that were stored.
  EXPECT_EQ((*items)[0].valueData, user->jsonData());
  EXPECT_EQ(jsonOf(*storedRecord("1234")), jsonOf(*user));
}

TEST_F(RecordsPVUser, ARecordThatCannotBeEncodedLeavesTheStoredItem) {
  PVUser user("1");
  user.save();
  const auto before = storedRecordData("1");

  // Changes the record after the first save, so that a write going through would store different
  // content.
  user.isBiometric = true;
  user.notifications.emplace();
  user.notifications->push_back(std::make_shared<keyvant::UserNotifications>());
  // JSON has no form for NaN, so this one nested value makes jsonData() return nullopt for the
  // whole record. Both save() and resetMFA() must then leave the earlier item as it was.
  user.notifications->back()->time = std::numeric_limits<double>::quiet_NaN();
  user.save();
  user.resetMFA();

  EXPECT_EQ(user.jsonData(), std::nullopt);
  EXPECT_EQ(storedRecordData("1"), before);
}

// save() is not called here: each method stores the record itself, while assigning a field changes
// only the object in memory.
TEST_F(RecordsPVUser, ChangesThatSave) {
  PVUser user("1");
  user.modePref = 0;
  user.isBiometric = true;
  // Puts modePref back from 0 to -1 and clears the biometric flag. It also creates the keychain
  // item, as nothing was stored for this user before.
  user.resetMFA();
  EXPECT_EQ(storedRecord("1")->modePref, -1);
  EXPECT_FALSE(storedRecord("1")->isBiometric);

  user.setProfileImageData({1, 2, 3});
  EXPECT_EQ(storedRecord("1")->photoData, (platform::Data{1, 2, 3}));

  // The secret list is still unset at this point, so the first call has to create it. The second
  // call appends, which puts "B" at index 1.
  user.addAuthSecret(std::make_shared<keyvant::PVAuthenticatorSecret>("otpauth://totp/a?secret=A"));
  ASSERT_EQ(storedRecord("1")->tpAuthenticatorSecrets->size(), 1u);
  user.addAuthSecret(std::make_shared<keyvant::PVAuthenticatorSecret>("otpauth://totp/b?secret=B"));
  EXPECT_EQ(storedRecord("1")->tpAuthenticatorSecrets->at(1)->secret, "B");
}

TEST_F(RecordsPVUser, MigratingSecretsCopiesThemToTheSecretStore) {
  PVUser user("1");
  // With no secret list there is nothing to copy: no item is written and the flag stays unset, so
  // a later call can still migrate.
  user.migrateAuthCodes();
  EXPECT_EQ(KVKeyChainWrapper::dataForKey("PVAuthenticatorSecrets_key", kConfiguration.bundleService(),
                                          kConfiguration.extnGroup()),
            std::nullopt);
  EXPECT_FALSE(platform::UserDefaults::standard().boolForKey("SecretsMigrated"));

  user.tpAuthenticatorSecrets.emplace();
  user.tpAuthenticatorSecrets->push_back(
      std::make_shared<keyvant::PVAuthenticatorSecret>("otpauth://totp/Acme:al%2Fice?secret=S&issuer=Acme"));
  user.migrateAuthCodes();

  const auto stored = KVKeyChainWrapper::stringForKey(
      "PVAuthenticatorSecrets_key", kConfiguration.bundleService(), kConfiguration.extnGroup());
  ASSERT_TRUE(stored);
  // The label's %2F is decoded to a slash and then escaped as \/ in the stored JSON. The email
  // keeps the whole label, including the "Acme:" prefix, while the issuer is stored separately.
  EXPECT_NE(stored->find("\"email\": \"Acme:al\\/ice\""), std::string::npos) << *stored;
  const json list = json::parse(*stored);
  ASSERT_TRUE(list.is_array());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["issuer"], "Acme");
  EXPECT_EQ(list[0]["didChange"], true);
  EXPECT_TRUE(platform::UserDefaults::standard().boolForKey("SecretsMigrated"));
  // Migration writes the separate secret item only and does not save the user record.
  EXPECT_EQ(storedRecordData("1"), std::nullopt);
}

TEST_F(RecordsPVUser, RefreshTokenLivesInTheAppGroupUnderItsServiceKey) {
  PVUser user("42");
  EXPECT_EQ(user.refreshToken(), std::nullopt);

  user.setRefreshToken("rt-1");
  // Setting nullopt does not delete the token: "rt-1" is still stored and returned afterwards.
  user.setRefreshToken(std::nullopt);

  // The key is the service name, the kuid and a suffix, joined by underscores. Spelling out key,
  // service and group as literals makes the test fail if the storage location ever moves, which
  // would leave existing tokens unreachable.
  EXPECT_EQ(KVKeyChainWrapper::stringForKey("com.kelo.inhouse.keyvant_42_refresh_token",
                                            "com.kelo.inhouse.keyvant", "group.kelo.inhouse.iam"),
            "rt-1");
  EXPECT_EQ(user.refreshToken(), "rt-1");
}

}  // namespace
