/*
 * Checks what PVMFAPrefAPIHandler sends to the accounts server for approvals, sign-in modes,
 * recovery numbers and passwords. Most operations take a change begun for an account, and the
 * handler answers through a completion that a probe awaits on the main thread. The tests then read
 * the request as the local server recorded it and, for approvals, the state of the attempt kept
 * there. Requests are signed for the account concerned, which need not be the current one. What
 * cannot be sent still completes, with an error that can be told apart from a refusal by the
 * server.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AccountsClientSupport.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/PVMFAPrefAPIHandler.h"
#include "app/otp/OTPGenerator.h"
#include "localkelo/LocalKelo.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Locale.h"
#include "tests/app/services/CompletionProbe.h"
#include "tests/app/support/AppUtility.h"
#include "tests/app/signout/SignOutFixture.h"

namespace signouttest {
namespace {

using keyvant::MFAModes;
using keyvant::PVMFAPrefAPIHandler;
using keyvant::ChangesUnderWay;
using ReplyProbe =
    servicestest::CompletionProbe<std::optional<nlohmann::json>, std::optional<platform::Error>, std::string>;
const std::string kAccounts = "https://accounts.kelo.test";
// Given both to the attempt's service entry and to the code generator, so that the server can
// accept the code the test computes.
const std::string kServiceSecret = "JBFHX9CSUMMI2IFV";

// "1001" is current; "2002" is signed in too. Both approve by push from this phone.
class ApprovalClientTest : public SignOutFixture {
 protected:
  // The last argument keeps "2002" from becoming the current account. The password and the
  // recovery number are there for the request cases, which change the one and verify or delete the
  // other.
  ApprovalClientTest() {
    signInAccount("1001", {.mfa = true, .primary = true});
    signInAccount("2002", {.mfa = true, .primary = true}, false);
    server().accounts().setPassword("1001", "old");
    // A number waiting for the code "4242" texted to it.
    server().addRecoveryNumber({"1001", "5550100", "IN", "enc-1", "dg", "4242", false});
  }

  // Puts a waiting attempt on the server. Giving a service turns it into another service's
  // sign-in, which is answered with a code; without one it is an ordinary sign-in to the account.
  void startAttempt(const std::string& kuid, const std::string& tokenId,
                    std::optional<localkelo::ServiceEntry> service = std::nullopt) {
    localkelo::SignInAttempt attempt;
    attempt.tokenId = tokenId;
    attempt.kuid = kuid;
    if (service) attempt.road = localkelo::SignInRoad::service;
    attempt.service = std::move(service);
    // Taken from the test's clock, so a test can let the attempt expire by advancing that clock
    // and need not wait.
    attempt.expiresAtMilliseconds =
        clock->nowMilliseconds() + localkelo::SignInAttempts::kLifetimeMilliseconds;
    server().attempts().start(attempt);
  }

  // The one request sent to `path`, after the completion came once on the main thread.
  localkelo::RecordedRequest sentOnce(const ReplyProbe& probe, const std::string& method,
                                      const std::string& path) {
    // The completion is awaited first, since the request is sure to be recorded by then. With no
    // request the helper returns an empty one, so the caller's checks fail instead of reading the
    // front of an empty list.
    awaitOnMain(probe);
    const auto requests = requestsTo(method, path);
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? localkelo::RecordedRequest{} : requests.front();
  }

  // For tests that send once; the loops below make a fresh probe for each send, because a probe
  // stands for one completion.
  ReplyProbe probe;
};

// Who signed and for whom: the account's registration and access token.
void expectSignedFor(const localkelo::RecordedRequest& request, const std::string& kuid) {
  // Account "2002" must show as dt-2002 in the query and at-2002 in the header, so a mix of two
  // accounts is caught. The nonce and the K-Authorization signature are checked for presence, not
  // for their value.
  EXPECT_EQ(request.queryItem("device_token"), "dt-" + kuid);
  EXPECT_TRUE(request.queryItem("nonce"));
  EXPECT_TRUE(request.header("K-Authorization"));
  EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken at-" + kuid);
}

struct AnswerCase {
  const char* name;
  std::function<void(const std::string& kuid, const std::string& code, PVMFAPrefAPIHandler::Response)> send;
  // The expected body, and also the source of the status the server's attempt must end up with.
  nlohmann::json body;
};

class SignInAnswerTest : public ApprovalClientTest, public ::testing::WithParamInterface<AnswerCase> {};

// The attempt belongs to "2002" while "1001" is current. The account reaches the handler through
// the change, so path, registration and access token must all follow the change and not the
// current account.
TEST_P(SignInAnswerTest, AnswersTheNamedAccountsAttemptWhileAnotherIsCurrent) {
  startAttempt("2002", "t-1");
  GetParam().send("2002", "t-1", probe.callback());
  const auto request = sentOnce(probe, "PUT", kSelf + "/device/dt-2002/pushstatus");
  ASSERT_FALSE(probe.value<1>()) << probe.value<1>()->description();
  expectSignedFor(request, "2002");
  EXPECT_EQ(nlohmann::json::parse(request.body), GetParam().body);
  // Shows that the server took the answer and did not merely receive it: the attempt holds status
  // 1 after an approval and 0 after a denial, with the answering registration.
  const auto attempt = server().attempts().find("t-1");
  EXPECT_EQ(attempt->status, GetParam().body["pushstatus"]["status"].get<std::int64_t>());
  EXPECT_EQ(attempt->answeringDevice, "dt-2002");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SignInAnswerTest,
    ::testing::Values(AnswerCase{"PushApproval",
                                 [](auto kuid, auto code, auto done) {
                                   // The flag after the change tells the two approvals apart:
                                   // false is sent as mode_pref 0 and true, in the QR case, as
                                   // mode_pref 1.
                                   PVMFAPrefAPIHandler::shared()->approveSignin(*apptest::beginChange(ChangesUnderWay::signInApproval(kuid, code)), false, code,
                                                                                kAccounts, done);
                                 },
                                 {{"pushstatus", {{"status", 1}, {"token_id", "t-1"}, {"mode_pref", 0}}}}},
                      AnswerCase{"QRApproval",
                                 [](auto kuid, auto code, auto done) {
                                   // The trailing slash on the server's address must neither stop
                                   // the answer nor change the path it is sent to.
                                   PVMFAPrefAPIHandler::shared()->approveSignin(*apptest::beginChange(ChangesUnderWay::signInApproval(kuid, code)), true, code,
                                                                                kAccounts + "/", done);
                                 },
                                 {{"pushstatus", {{"status", 1}, {"token_id", "t-1"}, {"mode_pref", 1}}}}},
                      AnswerCase{"Denial",
                                 [](auto kuid, auto code, auto done) {
                                   PVMFAPrefAPIHandler::shared()->denySignIn(*apptest::beginChange(ChangesUnderWay::signInApproval(kuid, code)), code, kAccounts, done);
                                 },
                                 {{"pushstatus", {{"status", 0}, {"token_id", "t-1"}, {"mode_pref", 0}}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each send names a server other than the account's own, and all must complete with the not-sent
// error. The attempt is real and still open, so nothing but the server's address stands in the
// way.
TEST_F(ApprovalClientTest, AnAnswerGoesToNoOtherServer) {
  // The search server stands for a host a scanned code or an opened link could name.
  const auto foreign = kelo.search().baseURL();
  startAttempt("2002", "t-1");
  for (const auto& send : std::vector<std::function<void(PVMFAPrefAPIHandler::Response)>>{
           [&](auto done) {
             PVMFAPrefAPIHandler::shared()->approveSignin(*apptest::beginChange(ChangesUnderWay::signInApproval("2002", "t-1")), true, "t-1", foreign,
                                                          done);
           },
           [&](auto done) {
             PVMFAPrefAPIHandler::shared()->denySignIn(*apptest::beginChange(ChangesUnderWay::signInApproval("2002", "t-1")), "t-1", foreign, done);
           },
           [&](auto done) {
             PVMFAPrefAPIHandler::shared()->verifyMFAForUser(*apptest::beginChange(ChangesUnderWay::signInApproval("2002", "t-1")), true, std::nullopt,
                                                             "t-1", foreign, done);
           },
           [&](auto done) {
             // The right host over plain http is refused like a foreign host, so the scheme counts
             // too.
             PVMFAPrefAPIHandler::shared()->approveSignin(*apptest::beginChange(ChangesUnderWay::signInApproval("2002", "t-1")), false, "t-1",
                                                          "http://accounts.kelo.test", done);
           }}) {
    ReplyProbe refused;
    send(refused.callback());
    awaitOnMain(refused);
    ASSERT_TRUE(refused.value<1>());
    EXPECT_TRUE(keyvant::AccountsClientSupport::isNotSent(*refused.value<1>()));
  }
  // Checks both ends: the named host heard nothing, the accounts server got no answer either, and
  // the attempt still has no status.
  EXPECT_TRUE(kelo.search().requests().empty());
  EXPECT_TRUE(requestsTo("PUT", kSelf + "/device/dt-2002/pushstatus").empty());
  EXPECT_FALSE(server().attempts().find("t-1")->status);
}

TEST_F(ApprovalClientTest, WhatCannotBeSentCompletesOnceWithTheNotSentError) {
  // Without its device "1001" has no registration to sign with. That is the reason the operations
  // below cannot be sent, apart from the one for "9999", which is no signed-in account.
  editAccount("1001", [](keyvant::PVUser& user) { user.device = nullptr; });
  // Drops what was recorded before, so the check at the end sees requests made from here on.
  kelo.accounts().clearRequests();
  for (const auto& send : std::vector<std::function<void(PVMFAPrefAPIHandler::Response)>>{
           [](auto done) {
             PVMFAPrefAPIHandler::shared()->approveSignin(*apptest::beginChange(ChangesUnderWay::signInApproval("9999", "t")), false, "t", kAccounts, done);
           },
           [](auto done) {
             PVMFAPrefAPIHandler::shared()->denySignIn(*apptest::beginChange(ChangesUnderWay::signInApproval("1001", "t")), "t", kAccounts, done);
           },
           [](auto done) {
             PVMFAPrefAPIHandler::shared()->approveThirdPartySignIn(*apptest::beginChange(ChangesUnderWay::signInApproval("1001", "t")), "t", "123456",
                                                                    done);
           },
           [](auto done) {
             PVMFAPrefAPIHandler::shared()->restrictSignIn(*apptest::beginChange(ChangesUnderWay::signInRestriction("1001")), true, done);
           },
           [](auto done) { PVMFAPrefAPIHandler::shared()->disableMode(*apptest::beginChange(ChangesUnderWay::signInMode("1001")), done); },
           [](auto done) { PVMFAPrefAPIHandler::shared()->getRecoveryNumber("1001", done); },
           [](auto done) {
             PVMFAPrefAPIHandler::shared()->activateMFAPreference(*apptest::beginChange(ChangesUnderWay::signInMode("1001")), MFAModes::Push, false,
                                                                 done);
           }}) {
    ReplyProbe refused;
    send(refused.callback());
    awaitOnMain(refused);
    ASSERT_TRUE(refused.value<1>());
    EXPECT_TRUE(keyvant::AccountsClientSupport::isNotSent(*refused.value<1>()));
  }
  // Looks for paths under the account instead of an empty list, so requests to other paths of the
  // server do not fail the test.
  for (const auto& request : kelo.accounts().requests())
    EXPECT_FALSE(request.path.starts_with(kSelf)) << request.path;
}

TEST_F(ApprovalClientTest, AServerRefusalIsNoNotSentError) {
  startAttempt("1001", "t-1");
  // Advancing by the whole lifetime brings the clock to the expiry itself, and an attempt counts
  // as expired at that moment. The request still goes out, so the error is the server's own
  // message and not the not-sent error.
  clock->advance(std::chrono::milliseconds(localkelo::SignInAttempts::kLifetimeMilliseconds));
  PVMFAPrefAPIHandler::shared()->approveSignin(*apptest::beginChange(ChangesUnderWay::signInApproval("1001", "t-1")), false, "t-1", kAccounts,
                                                probe.callback());
  awaitOnMain(probe);
  ASSERT_TRUE(probe.value<1>());
  EXPECT_EQ(probe.value<1>()->localizedDescription(), "This sign-in request has expired");
  EXPECT_FALSE(keyvant::AccountsClientSupport::isNotSent(*probe.value<1>()));
}

// Unlike the operations above, deleting a number does not need the registration: the request goes
// out without a device_token. The deletion travels as a POST whose override header names DELETE.
TEST_F(ApprovalClientTest, RecoveryNumberDeletionWithoutARegistrationGoesUnsigned) {
  editAccount("1001", [](keyvant::PVUser& user) { user.device = nullptr; });
  PVMFAPrefAPIHandler::shared()->deleteRecoveryNumber(*apptest::beginChange(ChangesUnderWay::recoveryNumber("1001", "enc-1")), "enc-1",
                                                       probe.callback());
  const auto request = sentOnce(probe, "POST", kSelf + "/mfamobile/enc-1");
  EXPECT_EQ(request.header("X-HTTP-Method-Override"), "DELETE");
  EXPECT_FALSE(request.queryItem("device_token"));
  EXPECT_TRUE(request.body.empty());
}

// The request each operation of the account sends, as the server received it.
struct RequestCase {
  const char* name;
  // Begins the change its operation needs and sends with the test's probe. It runs inside the
  // test, after the accounts are set up.
  std::function<void(ReplyProbe&)> send;
  const char* method;
  std::string path;
  // Null means the request must have an empty body, not a body holding the JSON value null.
  nlohmann::json body;
};

class CurrentAccountRequestTest : public ApprovalClientTest,
                                  public ::testing::WithParamInterface<RequestCase> {};

// No error in the completion means the server accepted the request. The bodies are compared as
// parsed JSON, so key order is free while true and "true" stay different.
TEST_P(CurrentAccountRequestTest, SendsItsBodyWithExactValueTypesWhichTheServerAccepts) {
  GetParam().send(probe);
  const auto request = sentOnce(probe, GetParam().method, GetParam().path);
  EXPECT_FALSE(probe.value<1>()) << probe.value<1>()->localizedDescription();
  expectSignedFor(request, "1001");
  if (GetParam().body.is_null()) {
    EXPECT_TRUE(request.body.empty());
  } else {
    EXPECT_EQ(nlohmann::json::parse(request.body), GetParam().body);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, CurrentAccountRequestTest,
    ::testing::Values(
        RequestCase{
            "RestrictOn",
            [](auto& probe) {
              // restrict_signin goes as a JSON boolean, whereas the password change below sends
              // its flags as strings.
              PVMFAPrefAPIHandler::shared()->restrictSignIn(*apptest::beginChange(ChangesUnderWay::signInRestriction("1001")), true,
                                                            probe.callback());
            },
            "PUT",
            kSelf + "/device/dt-1001/modeupdate",
            {{"modeupdate", {{"restrict_signin", true}}}}},
        RequestCase{"PasswordlessPush",
                    [](auto& probe) {
                      // Passwordless is mode 2 and MFA is mode 1; push is mode_pref 0. Without
                      // biometry bio_type is still sent, as 0.
                      PVMFAPrefAPIHandler::shared()->activatePasswordLessSignInWithMode(
                          *apptest::beginChange(ChangesUnderWay::signInMode("1001")), MFAModes::Push, false, probe.callback());
                    },
                    "PUT",
                    kSelf + "/device/dt-1001/modeupdate",
                    {{"modeupdate", {{"mode", 2}, {"mode_pref", 0}, {"bio_type", 0}}}}},
        RequestCase{"MFAWithBiometry",
                    [](auto& probe) {
                      // TOTP gives mode_pref 2, and the biometry flag gives bio_type 2.
                      PVMFAPrefAPIHandler::shared()->activateMFAPreference(*apptest::beginChange(ChangesUnderWay::signInMode("1001")), MFAModes::TOTP,
                                                                           true, probe.callback());
                    },
                    "PUT",
                    kSelf + "/device/dt-1001/modeupdate",
                    {{"modeupdate", {{"mode", 1}, {"mode_pref", 2}, {"bio_type", 2}}}}},
        RequestCase{"RecoveryList",
                    [](auto& probe) { PVMFAPrefAPIHandler::shared()->getRecoveryNumber("1001", probe.callback()); },
                    "GET", kSelf + "/mfamobile", nullptr},
        RequestCase{"RecoveryAddWithDigest",
                    [](auto& probe) {
                      PVMFAPrefAPIHandler::shared()->setRecoveryNumber(*apptest::beginChange(ChangesUnderWay::newRecoveryNumber("1001")), "5550100", "IN",
                                                                       "dg", probe.callback());
                    },
                    "POST",
                    kSelf + "/mfamobile",
                    {{"mfamobile", {{"mobile", "5550100"}, {"countrycode", "IN"}, {"digest", "dg"}}}}},
        RequestCase{"RecoveryAddFromLocale",
                    [](auto& probe) {
                      // With no country given, the region comes from the phone's locale: de_DE
                      // gives DE. The missing digest leaves its key out of the body altogether,
                      // not null or empty.
                      platform::Locale::setCurrentIdentifier("de_DE");
                      PVMFAPrefAPIHandler::shared()->setRecoveryNumber(
                          *apptest::beginChange(ChangesUnderWay::newRecoveryNumber("1001")), "5550100",
                          std::nullopt, std::nullopt, probe.callback());
                    },
                    "POST",
                    kSelf + "/mfamobile",
                    {{"mfamobile", {{"mobile", "5550100"}, {"countrycode", "DE"}}}}},
        RequestCase{"RecoveryAddWithoutRegion",
                    [](auto& probe) {
                      // The locale "en" names no region, so the country falls back to US.
                      platform::Locale::setCurrentIdentifier("en");
                      PVMFAPrefAPIHandler::shared()->setRecoveryNumber(
                          *apptest::beginChange(ChangesUnderWay::newRecoveryNumber("1001")), "5550100",
                          std::nullopt, std::nullopt, probe.callback());
                    },
                    "POST",
                    kSelf + "/mfamobile",
                    {{"mfamobile", {{"mobile", "5550100"}, {"countrycode", "US"}}}}},
        RequestCase{"RecoveryVerify",
                    [](auto& probe) {
                      // Code and encrypted id match the number added in the fixture's constructor,
                      // which lets the server accept the verification.
                      PVMFAPrefAPIHandler::shared()->verifyOTP(*apptest::beginChange(ChangesUnderWay::newRecoveryNumber("1001")), "4242", "dg", "enc-1",
                                                               probe.callback());
                    },
                    "PUT",
                    kSelf + "/mfamobile/enc-1",
                    {{"mfamobile", {{"code", "4242"}, {"digest", "dg"}}}}},
        RequestCase{"RecoveryDelete",
                    [](auto& probe) {
                      PVMFAPrefAPIHandler::shared()->deleteRecoveryNumber(*apptest::beginChange(ChangesUnderWay::recoveryNumber("1001", "enc-1")), "enc-1",
                                                                          probe.callback());
                    },
                    "POST", kSelf + "/mfamobile/enc-1", nullptr},
        RequestCase{
            "PasswordChange",
            [](auto& probe) {
              // This completion brings an error and an account but no reply, so a small adapter
              // passes an empty reply to fit the shared probe. The two flags are sent in order as
              // rWS and rAS, as the strings "true" and "false".
              PVMFAPrefAPIHandler::shared()->resetPasswordForCurrentUser(
                  *apptest::beginChange(ChangesUnderWay::password("1001")), "old", "new", true, false,
                  [done = probe.callback()](std::optional<platform::Error> error, const std::string& kuid) {
                    done(std::nullopt, error, kuid);
                  });
            },
            "PUT",
            kSelf + "/resetpassword",
            {{"resetpassword", {{"oldP", "old"}, {"newP", "new"}, {"rWS", "true"}, {"rAS", "false"}}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApprovalClientTest, AnotherServicesApprovalCarriesItsCodeForTheCurrentAccount) {
  startAttempt("1001", "t-9", localkelo::ServiceEntry{"Mail", "asha@mail.test", kServiceSecret});
  // Computed once and used for the call, the expected body and the stored attempt, so a change of
  // time step between them cannot make the values differ.
  const auto code = *keyvant::OTPGenerator::totpNow(kServiceSecret);
  PVMFAPrefAPIHandler::shared()->approveThirdPartySignIn(*apptest::beginChange(ChangesUnderWay::signInApproval("1001", "t-9")), "t-9", code,
                                                         probe.callback());
  const auto request = sentOnce(probe, "PUT", kSelf + "/device/dt-1001/pushstatus");
  EXPECT_FALSE(probe.value<1>()) << probe.value<1>()->localizedDescription();
  expectSignedFor(request, "1001");
  // This body carries the code and the attempt's id, with neither status nor mode_pref, unlike the
  // answers to the account's own sign-ins.
  EXPECT_EQ(nlohmann::json::parse(request.body),
            nlohmann::json({{"pushstatus", {{"totp_code", code}, {"token_id", "t-9"}}}}));
  EXPECT_EQ(server().attempts().find("t-9")->totpCode, code);
}

// The account's stored fields decide the update. A known preference is sent as it is, as with 1 in
// the first row. Preferences 3 and 7 are not known and go as -1. Passwordless gives mode 2 even
// then, while an account with neither passwordless nor a known preference gets mode 0.
// make_primary goes as the string "true".
TEST_F(ApprovalClientTest, ConfiguringTheDeviceSendsTheStoredModeItKnows) {
  struct Case {
    std::int64_t modePref;
    bool passwordless;
    bool biometric;
    nlohmann::json update;
  };
  for (const auto& each :
       {Case{1, false, true, {{"make_primary", "true"}, {"mode", 1}, {"mode_pref", 1}, {"bio_type", 2}}},
        Case{3, false, false, {{"make_primary", "true"}, {"mode", 0}, {"mode_pref", -1}, {"bio_type", 0}}},
        Case{7, true, false, {{"make_primary", "true"}, {"mode", 2}, {"mode_pref", -1}, {"bio_type", 0}}},
        Case{
            -1, false, false, {{"make_primary", "true"}, {"mode", 0}, {"mode_pref", -1}, {"bio_type", 0}}}}) {
    SCOPED_TRACE(each.modePref);
    // Each row sends to the same path, so the record is cleared to keep the count of one true for
    // every row.
    kelo.accounts().clearRequests();
    editAccount("1001", [&](keyvant::PVUser& user) {
      user.modePref = each.modePref;
      user.isPasswordless = each.passwordless;
      user.isBiometric = each.biometric;
    });
    // Configuring reports a success flag first, unlike the other operations, so it needs a probe
    // of its own type, made anew for each row.
    servicestest::CompletionProbe<bool, std::optional<platform::Error>, std::string> done;
    PVMFAPrefAPIHandler::shared()->configureDevice(*apptest::beginChange(ChangesUnderWay::signInMode("1001")), true, done.callback());
    awaitOnMain(done);
    EXPECT_TRUE(done.value<0>());
    const auto requests = requestsTo("PUT", kSelf + "/device/dt-1001/modeupdate");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(requests[0].body), nlohmann::json({{"modeupdate", each.update}}));
  }
}

}  // namespace
}  // namespace signouttest
