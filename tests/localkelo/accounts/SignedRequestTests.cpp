/*
 * Checks which signed account requests the server takes, judged by access token, device signature
 * and nonce. Tests build a Credentials value, bend it, and let SignedRequestFixture::send() turn
 * it into a query and headers. One parameterized test varies the credentials on a single endpoint,
 * another crosses a table of endpoints with a table of forgeries, and the last tests put two
 * accounts on one phone. Nonces are measured against the fixture's clock and remembered by the
 * server once spent, so a request that is meant to pass needs one its phone has not used.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "localkelo/accounts/NonceLedger.h"
#include "platform/foundation/Base32.h"
#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

const std::string kSelfUser = AccountsServerFixture::kSelfUserPath;
// Objects at namespace scope in one file are initialized from top to bottom, so this must stay
// below kSelfUser and above the endpoint table that copies it.
const std::string kProfilePath = kSelfUser + "/profile";
constexpr std::int64_t kWindow = NonceLedger::kWindowMilliseconds;
constexpr const char* kDeviceToken = AccountsServerFixture::kDeviceToken;
constexpr const char* kPushToken = AccountsServerFixture::kPushToken;

// The credentials of a signed request, which each case bends its own way.
struct Credentials {
  // Empty leaves the item out of the query, which is a different case from a wrong value: a
  // missing device token gives Z111, an unknown one Z112.
  std::optional<std::string> deviceToken;
  // Sent in each request, and kept as text so that a case can send one that is no number, such as
  // "17x".
  std::string nonce;
  // Made once and not renewed when another field changes; that is how a signature comes to belong
  // to some other nonce.
  std::optional<std::string> signature;
  std::optional<std::string> accessToken;
};

// Sends requests whose parts can each be missing or wrong. The members are public because the
// lambdas in the case tables call them from outside the class.
class SignedRequestFixture : public AccountsServerFixture {
 public:
  // Signed by the fixture's phone for its device, over a fresh nonce, with its access token.
  Credentials genuine() { return signedBy(kDeviceToken, kPushToken, deviceKey(), freshNonce()); }

  // Signs whatever it is given, so a signature can be well made and still wrong for the registered
  // device. The access token is set to kAccessToken whichever device is named; a caller acting for
  // another account replaces it afterwards.
  Credentials signedBy(const std::string& deviceToken, const std::string& pushToken,
                       const platform::security::RsaKeyPair& key, const std::string& nonce) {
    // Only the header is taken from sign(). The query is written later by send() from the fields,
    // which is why they can be altered after signing.
    return {deviceToken, nonce, sign(deviceToken, pushToken, *key.privateKey, nonce).header, kAccessToken};
  }

  // A nonce is a time in milliseconds written in decimal, and a negative offset lies in the past:
  // with the clock at 5000, an offset of -1000 gives "4000".
  std::string nonceAt(std::int64_t offset) const { return std::to_string(clock->nowMilliseconds() + offset); }

  // Hides the base class's send() by name, so a request without Credentials has to call
  // AccountsServerFixture::send() in full. Credentials that are present overwrite headers of the
  // same name passed by the caller.
  Reply send(const std::string& method, const std::string& path, const Credentials& credentials,
             std::map<std::string, std::string> headers = {}, std::optional<std::string> body = {}) {
    std::string query = "nonce=" + credentials.nonce;
    if (credentials.deviceToken) query = "device_token=" + *credentials.deviceToken + "&" + query;
    if (credentials.signature) headers["K-Authorization"] = *credentials.signature;
    if (credentials.accessToken) headers["Authorization"] = "Kelo-oauthtoken " + *credentials.accessToken;
    return AccountsServerFixture::send(method, path + "?" + query, headers, std::move(body));
  }

  Reply readProfile(const Credentials& credentials) { return send("GET", kProfilePath, credentials); }

  // A second account, signed in on a phone of its own.
  void seedAccountOnAnotherPhone() {
    seedAccount("2002", "at-2002");
    service().registerDevice({"2002", "dt-2002", "push-2002", subjectPublicKeyInfo(*otherKey().publicKey)});
  }
};

// A request taken by mistake has no error list: read it without assuming one.
void expectRefused(const Reply& reply, int status, const std::string& code) {
  EXPECT_EQ(reply.status, status) << reply.body;
  // Leaves only this helper, not the calling test. It has to come before the lookups below,
  // because value() throws on JSON that is not an object.
  ASSERT_TRUE(reply.json.is_object()) << reply.body;
  EXPECT_EQ(reply.json.value("status_code", 0), status);
  // With a default, a missing error list reads as an empty code and shows up as an ordinary
  // mismatch.
  EXPECT_EQ(reply.json.value(nlohmann::json::json_pointer("/errors/0/code"), std::string()), code);
}

// The credentials themselves, on one endpoint.

struct CredentialCase {
  const char* name;
  // Runs in the test body on credentials that would pass. It gets the fixture too, because some
  // cases must sign again with its keys or clock.
  std::function<void(SignedRequestFixture&, Credentials&)> change;
  int status;
  const char* code;  // null for success
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// bytes of the struct.
void PrintTo(const CredentialCase& credentialCase, std::ostream* out) { *out << credentialCase.name; }

class SignedRequestTest : public SignedRequestFixture,
                          public ::testing::WithParamInterface<CredentialCase> {};

TEST_P(SignedRequestTest, ChecksTokenThenDeviceSignature) {
  auto credentials = genuine();
  GetParam().change(*this, credentials);

  const auto reply = readProfile(credentials);
  if (GetParam().code) {
    expectRefused(reply, GetParam().status, GetParam().code);
  } else {
    EXPECT_EQ(reply.status, GetParam().status);
    EXPECT_EQ(reply.json["profile"][0]["firstName"], "Asha");
  }
}

// A nonce that cannot be read is reported ahead of the signature: "17x" was not what the phone
// signed, yet it gives Z111 and not Z113. The twenty nines are all digits, but they exceed the
// largest 64-bit integer, about 1.8e19, and so count as unreadable too.
INSTANTIATE_TEST_SUITE_P(
    Credentials, SignedRequestTest,
    ::testing::Values(
        CredentialCase{"Valid", [](auto&, auto&) {}, 200, nullptr},
        CredentialCase{"NoSignature", [](auto&, auto& c) { c.signature.reset(); }, 403, "Z113"},
        CredentialCase{"OtherKey",
                       [](auto& t, auto& c) {
                         // Takes over the signature alone. It covers the right tokens and the same
                         // nonce, so the key is the one thing that does not fit the registration.
                         c.signature = t.signedBy(kDeviceToken, kPushToken, t.otherKey(), c.nonce).signature;
                       },
                       403, "Z113"},
        CredentialCase{"OtherPushToken",
                       [](auto& t, auto& c) {
                         // Right key and right nonce, but signed over a push token other than the
                         // one this phone is registered with.
                         c.signature = t.signedBy(kDeviceToken, "push-9", t.deviceKey(), c.nonce).signature;
                       },
                       403, "Z113"},
        CredentialCase{"NonceNotDecimal", [](auto&, auto& c) { c.nonce = "17x"; }, 403, "Z111"},
        CredentialCase{"NonceNegative", [](auto&, auto& c) { c.nonce = "-1"; }, 403, "Z111"},
        CredentialCase{"NonceBeyondRange", [](auto&, auto& c) { c.nonce = "99999999999999999999"; }, 403,
                       "Z111"},
        CredentialCase{"NoDeviceToken", [](auto&, auto& c) { c.deviceToken.reset(); }, 403, "Z111"},
        CredentialCase{"UnknownDevice", [](auto&, auto& c) { c.deviceToken = "dt-9"; }, 403, "Z112"},
        CredentialCase{"NoAccessToken", [](auto&, auto& c) { c.accessToken.reset(); }, 401, "Z221"},
        CredentialCase{"UnknownAccessToken", [](auto&, auto& c) { c.accessToken = "at-9"; }, 401, "Z221"},
        // A dead token reads as one even when the signature is bad too.
        CredentialCase{"BothBad",
                       [](auto&, auto& c) {
                         c.signature.reset();
                         c.accessToken = "at-9";
                       },
                       401, "Z221"},
        // The window is inclusive at both ends.
        CredentialCase{"OldestNonce",
                       [](auto& t, auto& c) {
                         // Signed again as a whole, because changing the nonce alone would fail as
                         // a bad signature and never show how the window is judged.
                         c = t.signedBy(kDeviceToken, kPushToken, t.deviceKey(), t.nonceAt(-kWindow));
                       },
                       200, nullptr},
        CredentialCase{"NewestNonce",
                       [](auto& t, auto& c) {
                         // A nonce may also run ahead of the server's clock, up to kWindow; one
                         // millisecond more is refused in NonceBeyondWindow.
                         c = t.signedBy(kDeviceToken, kPushToken, t.deviceKey(), t.nonceAt(kWindow));
                       },
                       200, nullptr}),
    [](const auto& info) { return info.param.name; });

TEST_F(SignedRequestFixture, OtherSchemeIsNoToken) {
  // sign() supplies only the query here, so K-Authorization is missing as well. The answer is
  // still about the token, in the same order of checks as in BothBad.
  const auto reply = AccountsServerFixture::send(
      "GET", kProfilePath + "?" + sign(kDeviceToken, kPushToken, *deviceKey().privateKey).query,
      {{"Authorization", "Bearer at-1001"}});
  expectRefused(reply, 401, "Z221");
}

// Every signed endpoint against requests it must not take: the same nonce again, a nonce outside
// the window, a signature made for another request, and one account's token on another account's
// phone.

struct SignedEndpoint {
  const char* name;
  const char* method;
  std::string path;
  // What the query's "device_token" names the phone by.
  std::string deviceTokenItem;
  // Has to be a body the endpoint accepts, since the same row is sent once more with genuine
  // credentials and must then succeed.
  std::optional<std::string> body;
  // Set for endpoints that are reached by POST with a header asking for DELETE.
  bool deleteOverride = false;
  // Paths found for the token's account: another account's phone is then unknown to it.
  const char* otherAccountCode = "Z115";
};

struct Forgery {
  const char* name;
  // Called inside the running test, so it may send requests or seed accounts before it returns the
  // credentials.
  std::function<Credentials(SignedRequestFixture&)> credentials;
  const char* code;  // null: the endpoint's refusal of another account's phone
};

void PrintTo(const SignedEndpoint& endpoint, std::ostream* out) { *out << endpoint.name; }
void PrintTo(const Forgery& forgery, std::ostream* out) { *out << forgery.name; }

// LaunchSync names the phone by this text in both path and query. It must be initialized before
// the table below, which copies it.
const std::string kEncodedPushToken = platform::Base32::encode(platform::dataFromString(kPushToken));

// A row added here meets each of the forgeries and then one genuine request. Fields left out keep
// their defaults: no override, and Z115 for another account's phone.
const SignedEndpoint kSignedEndpoints[] = {
    {"ReadProfile", "GET", kProfilePath, kDeviceToken, std::nullopt},
    {"UpdateProfile", "PUT", kProfilePath, kDeviceToken, R"({"profile":{"fN":"Meera"}})"},
    {"SetPassphrase", "POST", kSelfUser + "/passphrase", kDeviceToken,
     R"({"passphrase":{"pass_phrase":"$2b$04$abcdefghijklmnopqrstuuvwxyzabcdefghijklmnopqrstuvwxyzab"}})"},
    {"BackupCodes", "PUT", kSelfUser + "/backupcodes", kDeviceToken, std::nullopt},
    {"ListDevices", "GET", kSelfUser + "/device", kDeviceToken, std::nullopt},
    {"Logout", "POST", kSelfUser + "/device/dt-1001/logout", kDeviceToken, std::nullopt, true},
    {"DeleteDevice", "POST", kSelfUser + "/device/dt-1001", kDeviceToken, std::nullopt, true},
    {"MakePrimary", "PUT", kSelfUser + "/device/dt-1001/primary", kDeviceToken, std::nullopt},
    {"UpdateDevice", "PUT", kSelfUser + "/device/push-1001", kDeviceToken, R"({"device":{"app_version":"2.0"}})"},
    {"LaunchSync", "GET", kSelfUser + "/device/" + kEncodedPushToken + "/launchsync", kEncodedPushToken,
     std::nullopt, false, "Z112"},
    {"ModeUpdate", "PUT", kSelfUser + "/device/dt-1001/modeupdate", kDeviceToken, R"({"modeupdate":{"mode":0}})"},
    {"RecoveryNumbers", "GET", kSelfUser + "/mfamobile", kDeviceToken, std::nullopt},
    {"AddRecoveryNumber", "POST", kSelfUser + "/mfamobile", kDeviceToken,
     R"({"mfamobile":{"mobile":"5550100","countrycode":"IN"}})"},
};

const Forgery kForgeries[] = {
    {"NonceSpentByAnotherRequest",
     [](SignedRequestFixture& test) {
       const auto credentials = test.genuine();
       // The credentials become a replay only once this read has been accepted. The endpoint under
       // test then sees a spent nonce even when its path and method differ, so nonces are not
       // counted per endpoint.
       EXPECT_EQ(test.readProfile(credentials).status, 200);
       return credentials;
     },
     "Z117"},
    {"NonceBeforeWindow",
     [](SignedRequestFixture& test) {
       // One millisecond older than the oldest nonce taken in OldestNonce. The signature is good,
       // so only the time is at fault.
       return test.signedBy(kDeviceToken, kPushToken, test.deviceKey(), test.nonceAt(-kWindow - 1));
     },
     "Z116"},
    {"NonceFrom1970",
     [](SignedRequestFixture& test) {
       // One millisecond after the epoch is a readable number, so it is judged by the window,
       // Z116, and not as malformed, Z111.
       return test.signedBy(kDeviceToken, kPushToken, test.deviceKey(), "1");
     },
     "Z116"},
    {"NonceBeyondWindow",
     [](SignedRequestFixture& test) {
       return test.signedBy(kDeviceToken, kPushToken, test.deviceKey(), test.nonceAt(kWindow + 1));
     },
     "Z116"},
    {"SignatureOfAnotherNonce",
     [](SignedRequestFixture& test) {
       auto credentials = test.genuine();
       // The new nonce is unspent and current, but the signature still covers the first one.
       credentials.nonce = test.freshNonce();
       return credentials;
     },
     "Z113"},
    {"TokenOfAnotherAccount",
     [](SignedRequestFixture& test) {
       // Token and signature are each good, but for different accounts. The second account must be
       // on a phone of its own: if it were registered on this one, the request would be accepted,
       // as PhoneSignsForEachAccountRegisteredOnIt shows.
       test.seedAccountOnAnotherPhone();
       auto credentials = test.genuine();
       credentials.accessToken = "at-2002";
       return credentials;
     },
     nullptr},
};

class SignedEndpointTest : public SignedRequestFixture,
                           public ::testing::WithParamInterface<std::tuple<SignedEndpoint, Forgery>> {
 protected:
  Reply sendTo(const SignedEndpoint& endpoint, Credentials credentials) {
    // Swaps in the endpoint's own name for the phone, Base32 text for LaunchSync. No new signature
    // is needed, because the signature covers the push token and nonce and not this item. A
    // missing or different device token is left alone.
    if (credentials.deviceToken == kDeviceToken) credentials.deviceToken = endpoint.deviceTokenItem;
    std::map<std::string, std::string> headers;
    if (endpoint.deleteOverride) headers["X-HTTP-Method-Override"] = "DELETE";
    return send(endpoint.method, endpoint.path, credentials, headers, endpoint.body);
  }
};

TEST_P(SignedEndpointTest, TakesAGenuineRequestOnly) {
  const auto& [endpoint, forgery] = GetParam();
  const auto forged = forgery.credentials(*this);
  // A null code defers to the endpoint: Z112 for LaunchSync, Z115 for the others.
  expectRefused(sendTo(endpoint, forged), 403, forgery.code ? forgery.code : endpoint.otherAccountCode);

  // Refused for its credentials alone: the phone's own next request goes through.
  const auto genuineReply = sendTo(endpoint, genuine());
  EXPECT_LT(genuineReply.status, 300) << genuineReply.body;
}

// 13 endpoints by 6 forgeries make 78 tests, with names such as ReadProfile_NonceFrom1970.
INSTANTIATE_TEST_SUITE_P(EveryEndpoint, SignedEndpointTest,
                         ::testing::Combine(::testing::ValuesIn(kSignedEndpoints),
                                            ::testing::ValuesIn(kForgeries)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// The phone signs only its push token and the nonce, the same for each account registered on it:
// a nonce it spent for one account is spent for all of them.
TEST_F(SignedRequestFixture, NonceIsSpentForThePhoneWhicheverAccountItSignedFor) {
  seedAccount("2002", "at-2002");
  // Same push token and key as the fixture's phone under a new device token, so the one phone now
  // has two registrations.
  service().registerDevice(
      {"2002", "dt-2002-here", kPushToken, subjectPublicKeyInfo(*deviceKey().publicKey)});
  const auto first = genuine();
  ASSERT_EQ(readProfile(first).status, 200);

  // Nonce and signature are carried over unchanged. The signature still holds under the other
  // device token, so the refusal is Z117 for the spent nonce and not Z113.
  auto again = first;
  again.deviceToken = "dt-2002-here";
  again.accessToken = "at-2002";
  expectRefused(readProfile(again), 403, "Z117");

  // Another phone's nonces are its own.
  service().registerDevice({"2002", "dt-2002", "push-2002", subjectPublicKeyInfo(*otherKey().publicKey)});
  // Uses the very nonce that was just refused, signed by the other phone's key.
  auto otherPhone = signedBy("dt-2002", "push-2002", otherKey(), first.nonce);
  otherPhone.accessToken = "at-2002";
  EXPECT_EQ(readProfile(otherPhone).status, 200);
}

// The phone's registration of another account signs for that account too: that is how the phone
// signs a non-current account out of itself.
TEST_F(SignedRequestFixture, PhoneSignsForEachAccountRegisteredOnIt) {
  seedAccount("2002", "at-2002");
  service().registerDevice({"2002", "dt-2002", kPushToken, subjectPublicKeyInfo(*deviceKey().publicKey)});
  // The device token remains the first account's while the access token is the second's. This mix
  // is refused in TokenOfAnotherAccount; here the shared push token links the two registrations.
  auto credentials = genuine();
  credentials.accessToken = "at-2002";

  const auto reply = send("GET", kSelfUser + "/device", credentials);
  ASSERT_EQ(reply.status, 200) << reply.body;
  // The caller's device is the token account's own registration on that phone.
  ASSERT_EQ(reply.json["device"].size(), 1u);
  EXPECT_EQ(reply.json["device"][0]["device_token"], "dt-2002");
}

}  // namespace
}  // namespace localkelo::testing
