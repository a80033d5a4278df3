/*
 * Checks how the small records of an account are built from outside input and how they are stored.
 * Most tests feed a table of inputs to a constructor that takes JSON or a URI and compare the
 * fields it leaves; input of the wrong type gives an absent or default value there, not an error.
 * The last group sends records through the stored-record encoder and decoder, where a wrong type
 * makes the whole document unreadable. Tests that need localised text use the account fixture, the
 * others run without it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/MultiUserUtil/MFAModes.h"
#include "app/MultiUserUtil/MFAPolicy.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PasswordPolicy.h"
#include "app/MultiUserUtil/UserNotifications.h"
#include "app/Utils/StoredRecordDecoder.h"
#include "app/Utils/StoredRecordEncoder.h"
#include "tests/app/records/AccountCoreFixture.h"
#include "tests/support/NestedJSON.h"

namespace {

using keyvant::MFAModes;
using keyvant::MFAPolicy;
using keyvant::NotificationType;
using keyvant::PasswordPolicy;
using keyvant::PVAuthenticatorSecret;
using keyvant::PVProfile;
using keyvant::StoredRecordDecoder;
using keyvant::StoredRecordEncoder;
using keyvant::UserNotifications;
using nlohmann::json;

// Gives null both when the record cannot be encoded and when its text cannot be decoded again, so
// callers assert the result before they dereference it.
template <class Record>
std::shared_ptr<Record> roundTrip(const Record& record) {
  const auto text = StoredRecordEncoder::encodeDocument(record);
  if (!text) return nullptr;
  return StoredRecordDecoder::decodeDocument<Record>(*text);
}

// Comparing parsed JSON keeps key order and slash escaping out of the expectations. A record that
// cannot be encoded makes value() throw, which fails the test.
template <class Record>
json storedJSON(const Record& record) {
  return json::parse(StoredRecordEncoder::encodeDocument(record).value());
}

// ---- Secrets of other services ----

TEST(RecordsPVAuthenticatorSecret, ReadsAnOtpauthURI) {
  // Numbers are read from their leading part: "8x" gives 8, "abc" gives 0 and not the default 30,
  // and a value too large stops at the 64-bit maximum. The first of two equal keys wins, so
  // period=60&period=45 gives 60. A plus sign stays a plus, and only the last path segment becomes
  // the email, as "bob" from Org/team/bob.
  const struct {
    const char* uri;
    std::optional<std::string> issuer, secret, algorithm, email;
    std::int64_t period, digits;
  } cases[] = {
      {"otpauth://totp/Acme%3Aalice%40example.com?secret=JBFHX9CSUMMI2IFV&issuer=Acme", "Acme",
       "JBFHX9CSUMMI2IFV", "SHA1", "Acme:alice@example.com", 30, 6},
      {"otpauth://totp/alice?secret=S", "", "S", "SHA1", "alice", 30, 6},
      {"otpauth://totp/a?secret=S&period=abc&digits=8x&algorithm=sha256", "", "S", "sha256", "a", 0, 8},
      {"otpauth://totp/a?secret=S&period=%20-15&digits=+7", "", "S", "SHA1", "a", -15, 7},
      {"otpauth://totp/a?secret=S&period=99999999999999999999999", "", "S", "SHA1", "a",
       std::numeric_limits<std::int64_t>::max(), 6},
      {"otpauth://totp/a?period=60&period=45&secret=S", "", "S", "SHA1", "a", 60, 6},
      {"otpauth://totp/Org/team/bob?secret=S", "", "S", "SHA1", "bob", 30, 6},
      // A malformed escape makes the whole text unparsable, so no query item counts.
      {"otpauth://totp/bad%zzlabel?secret=S", "", "", "SHA1", std::nullopt, 30, 6},
      {"otpauth://totp/a?secret=abc%2Bdef+g&issuer=A+B%20C", "A+B C", "abc+def+g", "SHA1", "a", 30, 6},
      {"otpauth://totp/a?secret&issuer=", "", "", "SHA1", "a", 30, 6},
      {"not a uri", "", "", "SHA1", "not a uri", 30, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    const PVAuthenticatorSecret secret(c.uri);
    EXPECT_EQ(secret.issuer, c.issuer);
    EXPECT_EQ(secret.secret, c.secret);
    EXPECT_EQ(secret.algorithm, c.algorithm);
    EXPECT_EQ(secret.email, c.email);
    EXPECT_EQ(secret.timePeriod, c.period);
    EXPECT_EQ(secret.digits, c.digits);
    // Building from text marks the record as changed whatever the text holds, even "not a uri"; a
    // record built without text starts with both marks false.
    EXPECT_EQ(secret.didChange, true);
    EXPECT_EQ(secret.didDelete, false);
  }
}

// The 30 and 6 seen above belong to reading a URI: a plain record stores no period, digits or
// algorithm.
TEST(RecordsPVAuthenticatorSecret, APlainRecordHoldsOnlyItsMarks) {
  const PVAuthenticatorSecret secret;
  EXPECT_EQ(storedJSON(secret), json({{"didChange", false}, {"didDelete", false}}));
}

// ---- MFA policy ----

TEST(RecordsMFAPolicy, AllowedModesAreAListOfUntrimmedPieces) {
  // In this table 0 stands for SMS, 11 for biometric and 12 for device. The text is trimmed once
  // as a whole and then split, so in "11, 12" the second piece is " 12" and device stays off.
  // Spaces alone still count as enforced, with nothing allowed, while an empty, missing or
  // non-text value means not enforced and leaves SMS on.
  const struct {
    const char* name;
    json modes;
    bool enforced, sms, biometric, device;
  } cases[] = {
      {"zero and eleven", "0,11", true, true, true, false},
      {"a space after the comma", "11, 12", true, false, true, false},
      {"trimmed as a whole", " \n12,0\t", true, true, false, true},
      {"spaces only", "   ", true, false, false, false},
      {"empty", "", false, true, false, false},
      {"missing", nullptr, false, true, false, false},
      {"not a text", 11, false, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json input = {{"enable", true}};
    // Null in the table means the key is left out altogether, not sent as a JSON null.
    if (!c.modes.is_null()) input["allowed_modes"] = c.modes;
    const MFAPolicy policy(input);
    EXPECT_EQ(policy.isEnforced, c.enforced);
    EXPECT_EQ(policy.isSMSAllowed, c.sms);
    EXPECT_EQ(policy.isBiometricAllowed, c.biometric);
    EXPECT_EQ(policy.isDeviceAllowed, c.device);
    // Reading the policy only sets the flags; the list itself stays unset, which is why the
    // round-trip test fills it by hand.
    EXPECT_FALSE(policy.allowedModes);
  }
}

// The text "true" and the number 1 both leave a switch off; no conversion to Boolean takes place.
TEST(RecordsMFAPolicy, ReadsItsSwitchesOnlyFromBooleans) {
  const MFAPolicy policy(json{{"enable", true},
                              {"restrict_backup", "true"},
                              {"restrict_change_mode", true},
                              {"restrict_trust_mfa_session", 1},
                              {"is_passwordless_enabled", true}});
  EXPECT_TRUE(policy.isEnable);
  EXPECT_FALSE(policy.isBackupCodeRestricted);
  EXPECT_TRUE(policy.isChangeModeRestricted);
  EXPECT_FALSE(policy.isTrustSessionRestricted);
  EXPECT_TRUE(policy.isPasswordLessEnabled);
  // Input that is not an object gives a policy with its switch off instead of throwing.
  EXPECT_FALSE(MFAPolicy(json::array()).isEnable);
}

// ---- Password policy ----

TEST(RecordsPasswordPolicy, ReadsIntegralNumbersAndABoolean) {
  // A number counts when it has no fraction, so 20.0 is read as 20 while 1.5 is dropped. Texts are
  // not converted: "1" leaves the count absent and "yes" leaves the Boolean false.
  const PasswordPolicy policy(json{{"min_length", 8},
                                   {"max_length", 20.0},
                                   {"min_numeric_chars", "1"},
                                   {"min_special_chars", 1.5},
                                   {"mixed_case_enforced", "yes"},
                                   {"history", 3}});
  EXPECT_EQ(policy.minLength, 8);
  EXPECT_EQ(policy.maxLength, 20);
  EXPECT_EQ(policy.minNumerics, std::nullopt);
  EXPECT_EQ(policy.minSpecialChar, std::nullopt);
  EXPECT_FALSE(policy.mixedCaseEnforced);
  EXPECT_EQ(policy.history, 3);
}

TEST(RecordsPasswordPolicy, DraftsTheHintFromTheRulesPresent) {
  // The history rule is joined with "and should" after other rules, but starts the sentence with
  // "Should" when it stands alone. The maximum length never shows: the full case has max_length 30
  // and its draft does not mention it. Counts are printed without digit grouping, as in 12000.
  const struct {
    json rules;
    const char* draft;
  } cases[] = {
      {json::object(), ""},
      {{{"min_length", 8},
        {"min_special_chars", 1},
        {"min_numeric_chars", 1},
        {"mixed_case_enforced", true},
        {"history", 3},
        {"max_length", 30}},
       "Include at least 8 characters with 1 symbol(s), 1 number(s), both upper and lower case letters and "
       "should "
       "not be same as previous 3 passwords"},
      {{{"min_numeric_chars", 2}, {"history", 10}},
       "Include at least 2 number(s) and should not be same as previous 10 passwords"},
      {{{"min_length", 12000}}, "Include at least 12000 characters"},
      // A rule of the wrong type or a count below zero is left out, with its joining words.
      {{{"min_length", "eight"}, {"min_special_chars", -3}, {"mixed_case_enforced", true}},
       "Include at least both upper and lower case letters"},
      {{{"min_length", -1}, {"min_special_chars", 2}}, "Include at least 2 symbol(s)"},
      {{{"min_length", 8.5}, {"history", 4}}, "Should not be same as previous 4 passwords"},
      {{{"min_special_chars", -3}, {"history", -2}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draft);
    EXPECT_EQ(PasswordPolicy(c.rules).getPolicyDraft(), c.draft);
  }
}

// ---- Profile ----

class RecordsPVProfile : public recordstest::AccountCoreFixture {};

// The code is kept as received while the text falls back: 5 and -1 both read "Prefer not to say".
// A gender that is not a number leaves code and text absent together.
TEST_F(RecordsPVProfile, GenderIsACodeWithItsLocalisedText) {
  const struct {
    json gender;
    std::optional<std::int64_t> code;
    std::optional<std::string> text;
  } cases[] = {
      {0, 0, "Male"},
      {1, 1, "Female"},
      {5, 5, "Prefer not to say"},
      {-1, -1, "Prefer not to say"},
      {"1", std::nullopt, std::nullopt},
      {nullptr, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gender.dump());
    const PVProfile profile(json{{"gender", c.gender}});
    EXPECT_EQ(profile.genderCode, c.code);
    EXPECT_EQ(profile.gender, c.text);
  }
}

TEST_F(RecordsPVProfile, ReadsTheServersKeysButNotTheLastName) {
  const PVProfile profile(json{{"firstName", "Ada"},
                               {"lastName", "Lovelace"},
                               {"displayName", "ada"},
                               {"timeZone", "Europe/London"},
                               {"language", "fr"},
                               {"country", 49}});
  EXPECT_EQ(profile.firstName, "Ada");
  // The last name is not taken from the server's JSON, though the record has the field and its
  // stored form keeps it.
  EXPECT_EQ(profile.lastName, std::nullopt);
  EXPECT_EQ(profile.displayName, "ada");
  EXPECT_EQ(profile.timeZone, "Europe/London");
  EXPECT_EQ(profile.languageCode, "fr");
  // The country is expected as a text code, so the number 49 leaves it absent.
  EXPECT_EQ(profile.countryCode, std::nullopt);
}

TEST_F(RecordsPVProfile, NamesCountryAndLanguageInTheCurrentLocale) {
  PVProfile profile;
  // With no code set the names are empty texts, not absent values. They are worked out from the
  // codes at each call, so setting a code afterwards is enough to change them.
  EXPECT_EQ(profile.country(), "");
  EXPECT_EQ(profile.language(), "");
  profile.countryCode = "DE";
  profile.languageCode = "fr";
  EXPECT_EQ(profile.country(), "Germany");
  EXPECT_EQ(profile.language(), "French");
}

// An empty display name counts as none. First and last name are then joined without a space, "A"
// and "B" giving "AB", and an absent part adds nothing.
TEST_F(RecordsPVProfile, FullNamePrefersANonEmptyDisplayName) {
  const struct {
    std::optional<std::string> display, first, last;
    const char* fullName;
  } cases[] = {
      {"Dee", "A", "B", "Dee"},
      {"", "A", "B", "AB"},
      {std::nullopt, "A", std::nullopt, "A"},
      {std::nullopt, std::nullopt, "B", "B"},
      {std::nullopt, std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fullName);
    PVProfile profile;
    profile.displayName = c.display;
    profile.firstName = c.first;
    profile.lastName = c.last;
    EXPECT_EQ(profile.fullName(), c.fullName);
  }
}

// ---- Account alerts ----

json alertPush(const json& rfid, const json& category = "ALERT_PUSH") {
  // Both arguments are JSON, not strings, so that tests can also put an object or a number where
  // the reader expects text.
  return {{"aps", {{"category", category}, {"alert", "x"}}}, {"rfid", rfid}};
}

TEST(RecordsUserNotifications, ReadsTheRfidQueryOfAnAlertPush) {
  // The stray pieces are deliberate: a=b=c, an unknown key and a piece without an equals sign must
  // not disturb the pairs around them.
  const UserNotifications alert(
      alertPush("sub_category=2&time=1704067199999&a=b=c&kuid=123&mode=push&country=India&device_name=Pixel"
                "&browser=Firefox&location=Chennai&other=1&noequals"));
  EXPECT_EQ(alert.type, NotificationType::PasswordExpiryAlert);
  // An exact comparison works here because a double holds whole numbers of this size without
  // rounding.
  EXPECT_EQ(alert.time, 1704067199999.0);
  EXPECT_EQ(alert.kuid, "123");
  EXPECT_EQ(alert.mode, "push");
  EXPECT_EQ(alert.country, "India");
  EXPECT_EQ(alert.deviceName, "Pixel");
  EXPECT_EQ(alert.browser, "Firefox");
  EXPECT_EQ(alert.location, "Chennai");
  // Reading a time does not fill the date fields; they stay absent.
  EXPECT_EQ(alert.date, std::nullopt);
  EXPECT_EQ(alert.dateString, std::nullopt);
}

TEST(RecordsUserNotifications, OtherPayloadsGiveAnEmptyAlert) {
  // Each payload breaks one condition: another category, an rfid that is not text, a category that
  // is not text, an aps that is not an object, no aps, or no object at all. The empty stored form
  // shows that not even the kuid was taken over.
  const json payloads[] = {
      alertPush("kuid=1", "SIGNIN_PUSH"),
      alertPush(json{{"kuid", "1"}}),
      alertPush("kuid=1", 5),
      json{{"aps", "ALERT_PUSH"}, {"rfid", "kuid=1"}},
      json{{"rfid", "kuid=1"}},
      json::array(),
  };
  for (const auto& payload : payloads) {
    SCOPED_TRACE(payload.dump());
    EXPECT_EQ(storedJSON(UserNotifications(payload)), json::object());
  }
}

TEST(RecordsUserNotifications, ValuesArePercentDecodedWhereTheyCanBe) {
  // Decoding is all or nothing for a value. A broken escape, or bytes that are not valid UTF-8
  // such as %FF, leave the value exactly as it came. A plus sign is not turned into a space.
  const struct {
    const char* value;
    const char* location;
  } cases[] = {
      {"New%20York%2C%20US", "New York, US"},
      {"S%C3%A3o+Paulo", "São+Paulo"},
      {"100%", "100%"},
      {"bad%zzescape", "bad%zzescape"},
      {"%FF", "%FF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(UserNotifications(alertPush(std::string("location=") + c.value)).location, c.location);
  }
}

TEST(RecordsUserNotifications, TimeIsAFiniteNumberOrNothing) {
  // Here the whole text must be a number, so "12abc" gives nothing, unlike the digits of an
  // otpauth URI. Words for infinity and NaN, and 1e999, which overflows a double, are dropped too;
  // a time that is not finite would keep the alert from being stored.
  const struct {
    const char* value;
    std::optional<double> time;
  } cases[] = {
      {"1704067199999", 1704067199999.0},
      {"1.5e3", 1500.0},
      {"-2", -2.0},
      {"+7", 7.0},
      {"12abc", std::nullopt},
      {"", std::nullopt},
      {"inf", std::nullopt},
      {"-infinity", std::nullopt},
      {"nan", std::nullopt},
      {"1e999", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(UserNotifications(alertPush(std::string("time=") + c.value)).time, c.time);
  }
}

TEST(RecordsUserNotifications, ALaterPairWinsAndUnknownKindsAreIgnored) {
  // The second kuid replaces the first. The kind stays 3, because 9 is not a known kind and "03"
  // is not accepted as 3, so neither overwrites it.
  const UserNotifications alert(alertPush("kuid=1&sub_category=3&kuid=2&sub_category=9&sub_category=03"));
  EXPECT_EQ(alert.kuid, "2");
  EXPECT_EQ(alert.type, NotificationType::MFAUpdateAlert);
}

// ---- MFA modes ----

class RecordsMFAModes : public recordstest::AccountCoreFixture {};

TEST_F(RecordsMFAModes, BuildFromRawValuesWithLocalisedTitles) {
  // Only -1 to 2 are modes; the values just outside both ends are tried to fix the limits.
  const struct {
    std::int64_t raw;
    std::optional<MFAModes> mode;
  } cases[] = {{-2, std::nullopt},    {-1, MFAModes::None}, {0, MFAModes::Push},
               {1, MFAModes::ScanQR}, {2, MFAModes::TOTP},  {3, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(keyvant::MFAModesFromRawValue(c.raw), c.mode);
  }
  // None and Push share a title, so a mode cannot be told from its title.
  EXPECT_EQ(title(MFAModes::None), "Push Notification");
  EXPECT_EQ(title(MFAModes::Push), "Push Notification");
  EXPECT_EQ(title(MFAModes::ScanQR), "Scan QR");
  EXPECT_EQ(title(MFAModes::TOTP), "Time-based OTP");
}

// ---- Stored forms ----

TEST(RecordsAccountPartsStoredForm, FilledPartsSurviveARoundTrip) {
  PVProfile profile;
  profile.firstName = "Ada";
  profile.lastName = "Lovelace";
  // The slash is there because JSON text may write it escaped; it has to come back as a plain
  // slash.
  profile.displayName = "a/b";
  profile.timeZone = "Asia/Kolkata";
  profile.languageCode = "en";
  profile.gender = "Female";
  profile.genderCode = 1;
  profile.countryCode = "IN";
  const auto profileBack = roundTrip(profile);
  ASSERT_TRUE(profileBack);
  EXPECT_EQ(storedJSON(*profileBack), storedJSON(profile));
  EXPECT_EQ(profileBack->displayName, "a/b");

  PasswordPolicy password(json{{"min_length", 8}, {"history", 3}, {"mixed_case_enforced", true}});
  const auto passwordBack = roundTrip(password);
  ASSERT_TRUE(passwordBack);
  EXPECT_EQ(storedJSON(*passwordBack), json({{"minLength", 8}, {"history", 3}, {"mixedCaseEnforced", true}}));

  MFAPolicy mfa(json{{"enable", true}, {"allowed_modes", "0,12"}});
  // Set by hand so that the list of integers is covered by the round trip as well.
  mfa.allowedModes = std::vector<std::int64_t>{0, 12};
  const auto mfaBack = roundTrip(mfa);
  ASSERT_TRUE(mfaBack);
  EXPECT_EQ(storedJSON(*mfaBack), storedJSON(mfa));
  EXPECT_TRUE(mfaBack->isDeviceAllowed);

  const UserNotifications alert(alertPush("sub_category=1&time=12.25&kuid=9&browser=x%2Fy"));
  const auto alertBack = roundTrip(alert);
  ASSERT_TRUE(alertBack);
  EXPECT_EQ(alertBack->type, NotificationType::PasswordChangedAlert);
  EXPECT_EQ(alertBack->time, 12.25);
  EXPECT_EQ(alertBack->browser, "x/y");
  // The kind is stored as its number, and the browser in its decoded form: x%2Fy was already
  // turned into x/y when the push was read.
  EXPECT_EQ(storedJSON(*alertBack), json({{"type", 1}, {"time", 12.25}, {"kuid", "9"}, {"browser", "x/y"}}));

  const PVAuthenticatorSecret secret("otpauth://totp/a?secret=S&issuer=I");
  const auto secretBack = roundTrip(secret);
  ASSERT_TRUE(secretBack);
  EXPECT_EQ(storedJSON(*secretBack), storedJSON(secret));
}

TEST(RecordsAccountPartsStoredForm, AbsentOptionalsAreLeftOut) {
  EXPECT_EQ(storedJSON(PVProfile()), json::object());
  EXPECT_EQ(storedJSON(PasswordPolicy()), json({{"mixedCaseEnforced", false}}));
  EXPECT_EQ(storedJSON(UserNotifications()), json::object());
  const json mfa = storedJSON(MFAPolicy());
  // Nine Booleans are always written, even when false; only the list of modes is left out when
  // unset.
  EXPECT_EQ(mfa.size(), 9u);
  EXPECT_EQ(mfa["isSMSAllowed"], true);
  EXPECT_FALSE(mfa.contains("allowedModes"));
}

// JSON has no way to write infinity, so the encoder refuses the whole record and returns nothing.
TEST(RecordsAccountPartsStoredForm, ANonFiniteTimeCannotBeEncoded) {
  UserNotifications alert;
  alert.time = std::numeric_limits<double>::infinity();
  EXPECT_EQ(StoredRecordEncoder::encodeDocument(alert), std::nullopt);
}

// Optional fields may be missing or null, but a value of the wrong type makes the whole document
// unreadable. The Booleans of the two policies must be present, while the marks of a secret may be
// missing. An integer may be written as 8.0 but not as 8.5.
TEST(RecordsAccountPartsStoredForm, DecodingFollowsTheTypedRules) {
  using Decode = std::function<bool(const std::string&)>;
  // Each decoder is wrapped to answer only whether a record came back, so that one table can cover
  // five record types.
  const Decode profile = [](const std::string& text) {
    return !!StoredRecordDecoder::decodeDocument<PVProfile>(text);
  };
  const Decode password = [](const std::string& text) {
    return !!StoredRecordDecoder::decodeDocument<PasswordPolicy>(text);
  };
  const Decode mfa = [](const std::string& text) {
    return !!StoredRecordDecoder::decodeDocument<MFAPolicy>(text);
  };
  const Decode alert = [](const std::string& text) {
    return !!StoredRecordDecoder::decodeDocument<UserNotifications>(text);
  };
  const Decode secret = [](const std::string& text) {
    return !!StoredRecordDecoder::decodeDocument<PVAuthenticatorSecret>(text);
  };
  // Holds the MFA flags except isSMSAllowed, without the outer braces, so a case can add that flag
  // or show that leaving out just this one makes the policy unreadable.
  const std::string allMFAFlags =
      R"("isEnable":true,"isBackupCodeRestricted":false,"isChangeModeRestricted":false,)"
      R"("isTrustSessionRestricted":false,"isPasswordLessEnabled":false,"isBiometricAllowed":false,)"
      R"("isDeviceAllowed":false,"isEnforced":false)";
  const struct {
    const char* name;
    // A reference to one of the decoders above, which therefore have to outlive the table.
    const Decode& decode;
    std::string text;
    bool readable;
  } cases[] = {
      {"empty profile", profile, "{}", true},
      {"nulls and unknown keys", profile, R"({"firstName":null,"genderCode":null,"nickname":3})", true},
      {"escaped slashes", profile, R"({"timeZone":"Asia\/Kolkata"})", true},
      {"gender code as text", profile, R"({"genderCode":"1"})", false},
      {"name as number", profile, R"({"firstName":1})", false},
      {"not an object", profile, "[]", false},
      {"not JSON", profile, "{", false},
      {"nested too deep", profile,
       R"({"nickname":)" + keyvanttest::nestedJSONArrays(keyvanttest::kOverflowingDepth) + "}", false},
      {"policy without its Boolean", password, R"({"minLength":8})", false},
      {"policy Boolean null", password, R"({"mixedCaseEnforced":null})", false},
      {"fractional length", password, R"({"mixedCaseEnforced":true,"minLength":8.5})", false},
      {"integral float length", password, R"({"mixedCaseEnforced":true,"minLength":8.0})", true},
      {"MFA policy complete", mfa, "{" + allMFAFlags + R"(,"isSMSAllowed":true})", true},
      {"MFA policy without isSMSAllowed", mfa, "{" + allMFAFlags + "}", false},
      {"allowed modes of texts", mfa, "{" + allMFAFlags + R"(,"isSMSAllowed":true,"allowedModes":["0"]})",
       false},
      {"alert kind 3", alert, R"({"type":3})", true},
      {"alert kind 7", alert, R"({"type":7})", false},
      {"alert time as text", alert, R"({"time":"1"})", false},
      {"secret marks as numbers", secret, R"({"didChange":1})", false},
      {"secret without marks", secret, R"({"secret":"S"})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The deep nesting case fails although it sits under a key the profile ignores: the text is
    // parsed as a whole before unknown keys are passed over.
    EXPECT_EQ(c.decode(c.text), c.readable);
  }
}

}  // namespace
