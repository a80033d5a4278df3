/*
 * Checks signing out through the account handler: which question is asked, what cancelling does,
 * what is sent to the server and what remains on the device. A sign-out starts either for the
 * current account or for a given one, and most tables run both ways. The order under test is
 * question, confirmation, server request, then removal on the device; a cancelled or failed
 * sign-out must therefore leave the account in place. The completion runs once after a confirmed
 * sign-out, and not at all after a cancelled one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/PVAccountHandler.h"
#include "app/PVLogoutPopUpController.h"
#include "app/PVPopUpAlertController.h"
#include "platform/ui/Label.h"
#include "tests/app/services/CompletionProbe.h"
#include "tests/app/signout/SignOutFixture.h"

namespace signouttest {
namespace {

using keyvant::PVAccountHandler;
using ErrorProbe = servicestest::CompletionProbe<std::optional<platform::Error>>;
using platform::ui::ViewQuery;

// `kuid` is the account whose device token is used, which need not be the one signing out: "1001"
// gives kSelf + "/device/dt-1001/logout".
std::string logoutPath(const std::string& kuid) { return kSelf + "/device/dt-" + kuid + "/logout"; }

// Holds one probe and the two steps shared by the tests: starting a sign-out and waiting for its
// completion.
class SignOutTest : public SignOutFixture {
 protected:
  // Signs `kuid` out from the window's screen: as the current account, or as the given one.
  void logout(const std::string& kuid, bool given) {
    // Without `given` the handler finds the current account itself and `kuid` is ignored, so the
    // caller must make sure that account is current.
    if (given) {
      PVAccountHandler::shared()->logout(appRoot(), stored(kuid), probe.callback());
    } else {
      PVAccountHandler::shared()->logout(appRoot(), probe.callback());
    }
  }
  void awaitCompletion() {
    // A failed assertion here leaves this helper only; the calling test goes on.
    ASSERT_TRUE(pumpUntil([this] { return probe.called(); }));
    // Lets a second call of the completion arrive, so that the count below would catch it.
    drainMain();
    EXPECT_EQ(probe.calls(), 1);
    EXPECT_TRUE(probe.onMainThread());
  }

  ErrorProbe probe;
};

// Only an account whose primary device this is, with MFA on, gets the card.

struct ConfirmationCase {
  const char* name;
  Security security;
  bool card;
};

const ConfirmationCase kConfirmations[] = {
    {"MFAOnPrimary", {.mfa = true, .primary = true}, true},
    {"MFAOnSecondary", {.mfa = true, .primary = false}, false},
    {"MFAOffPrimary", {.mfa = false, .primary = true}, false},
    {"MFAOffSecondary", {}, false},
};

// Crosses the security settings with both ways of starting, so four rows make eight tests.
class ConfirmationTable : public SignOutTest,
                          public ::testing::WithParamInterface<std::tuple<ConfirmationCase, bool>> {};

TEST_P(ConfirmationTable, AsksWithThePopUpOrTheCard) {
  // The bool selects the overload; the expected question depends on the row alone.
  const auto& [row, given] = GetParam();
  signInAccount("1001", row.security);
  logout("1001", given);
  drainMain();
  if (row.card) {
    const auto card = presented<keyvant::PVLogoutPopUpController>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->modalPresentationStyle(), platform::ui::ModalPresentationStyle::overFullScreen);
    ASSERT_TRUE(card->thisUser);
    EXPECT_EQ(card->thisUser->kuid, "1001");
    EXPECT_EQ(card->labelEmail.lock()->text(), "1001@kelo.test");
    EXPECT_EQ(card->labelTitle.lock()->text(), "SIGN OUT");
  } else {
    const auto popUp = presented<keyvant::PVPopUpAlertController>();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->titleString, "SIGN OUT");
    EXPECT_EQ(popUp->subTitleString, "Are you sure you want to sign out?");
    EXPECT_EQ(popUp->primaryActionTitle, "SIGN OUT");
    EXPECT_EQ(popUp->secondaryActionTitle, "Cancel");
    EXPECT_FALSE(popUp->image);
  }
  EXPECT_TRUE(requestsTo(logoutPath("1001")).empty()) << "nothing goes before the user confirms";
}

// The suffix keeps names unique, since each row occurs twice: MFAOnPrimaryCurrent and
// MFAOnPrimaryGiven.
INSTANTIATE_TEST_SUITE_P(Accounts, ConfirmationTable,
                         ::testing::Combine(::testing::ValuesIn(kConfirmations), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "Given" : "Current");
                         });

// The parameter turns MFA on. With the device as primary, true brings up the card and false the
// pop-up.
class CancelTable : public SignOutTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CancelTable, SendsNothingAndCallsNoCompletion) {
  signInAccount("1001", {.mfa = GetParam(), .primary = true});
  logout("1001", false);
  drainMain();
  ASSERT_TRUE(presentedOverRoot());
  // Both questions offer a button with this title, so one tap serves the card and the pop-up.
  EXPECT_TRUE(screen.tap(ViewQuery::title("Cancel")));
  drainMain();
  EXPECT_FALSE(presentedOverRoot());
  // Cancelling is not reported to the caller, who must not wait for the completion.
  EXPECT_FALSE(probe.called());
  EXPECT_TRUE(requestsTo(logoutPath("1001")).empty());
  EXPECT_EQ(currentKuid(), "1001");
}

INSTANTIATE_TEST_SUITE_P(PopUpAndCard, CancelTable, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Card" : "PopUp"; });

// Covers both overloads: the first finds no current account, the second is handed null. One probe
// serves both calls, so an answer from either would fail the test.
TEST_F(SignOutTest, NothingHappensWithoutAnAccount) {
  PVAccountHandler::shared()->logout(appRoot(), probe.callback());
  PVAccountHandler::shared()->logout(appRoot(), nullptr, probe.callback());
  drainMain();
  EXPECT_FALSE(presentedOverRoot());
  EXPECT_FALSE(probe.called());
}

// A confirmed sign-out: the server first, then the device; no account is current afterwards.

struct SignOutCase {
  const char* name;
  const char* account;
  bool given;
  // The account whose device token signs the logout.
  const char* signer;
};

class SignOutTable : public SignOutTest, public ::testing::WithParamInterface<SignOutCase> {};

TEST_P(SignOutTable, RemovesTheAccountAndLeavesNoneCurrent) {
  const auto& row = GetParam();
  signInAccount("1001");
  // A second account stays saved, which shows that signing one out does not touch the other.
  signInAccount("2002", {}, false);
  logout(row.account, row.given);
  drainMain();
  ASSERT_TRUE(screen.tap(ViewQuery::title("SIGN OUT")));
  awaitCompletion();
  // GoogleTest evaluates the message only when the check fails, so the error is dereferenced only
  // when there is one.
  EXPECT_FALSE(probe.value<0>()) << probe.value<0>()->description();

  // For NotCurrent the path holds dt-1001 while the header holds at-2002: signer and account
  // differ in that row alone.
  const auto requests = requestsTo(logoutPath(row.signer));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].header("Authorization"), std::string("Kelo-oauthtoken at-") + row.account);
  EXPECT_FALSE(stored(row.account));
  EXPECT_EQ(currentKuid(), std::nullopt);
  // The account is a C string, so it is wrapped before comparing; == on two C strings would
  // compare pointers.
  const std::string other = std::string(row.account) == "1001" ? "2002" : "1001";
  EXPECT_EQ(savedKuids(), std::vector<std::string>{other});
  EXPECT_TRUE(stored(other));
  // Counts exact matches, so a missing logout and a repeated one both fail.
  EXPECT_EQ(std::count(events->calls.begin(), events->calls.end(),
                       "trackLogOut:" + std::string(row.account) + "@kelo.test"),
            1)
      << "the account's analytics user logs out with it";
}

const SignOutCase kSignOuts[] = {
    {"Current", "1001", false, "1001"},
    {"CurrentGiven", "1001", true, "1001"},
    // The request goes with the current account's device token and that account's access token.
    {"NotCurrent", "2002", true, "1001"},
};

INSTANTIATE_TEST_SUITE_P(Accounts, SignOutTable, ::testing::ValuesIn(kSignOuts),
                         [](const auto& info) { return std::string(info.param.name); });

// The last account's question says that the phone's codes go with it, and how many.

struct CodesNoticeCase {
  const char* name;
  bool anotherAccount;
  int codes;
  const char* question;
};

// The accounts are signed in with default security, and the question is expected as the pop-up,
// whose subtitle carries the notice.
class CodesNoticeTable : public SignOutTest, public ::testing::WithParamInterface<CodesNoticeCase> {};

TEST_P(CodesNoticeTable, TheQuestionCountsTheCodesThatGo) {
  const auto& row = GetParam();
  signInAccount("1001");
  if (row.anotherAccount) signInAccount("2002", {}, false);
  const auto codes = keyvant::AuthenticatorDataHandler::shared();
  for (int code = 0; code < row.codes; ++code) {
    // Secret and user change with the index, so the entries differ: index 0 ends in A with user0,
    // index 1 in B with user1. Asserting here keeps a code that was not stored from looking like a
    // wrong count.
    ASSERT_TRUE(codes->addAuthSecret(
        codes->createAuthenticatorObject("Example", "JBSWY3DPEHPK3PX" + std::string(1, 'A' + code),
                                         "user" + std::to_string(code), 30, "SHA1", 6)));
  }
  logout("1001", false);
  drainMain();
  const auto popUp = presented<keyvant::PVPopUpAlertController>();
  ASSERT_TRUE(popUp);
  EXPECT_EQ(popUp->subTitleString, row.question);
}

// The rows cover the plural, the singular, no codes, and two codes with another account staying,
// where the plain question is expected because the codes are not removed.
INSTANTIATE_TEST_SUITE_P(
    Phones, CodesNoticeTable,
    ::testing::Values(
        CodesNoticeCase{
            "TwoCodes", false, 2,
            "Are you sure you want to sign out?\n\n2 codes on this phone will be removed with this "
            "last account."},
        CodesNoticeCase{
            "OneCode", false, 1,
            "Are you sure you want to sign out?\n\n1 code on this phone will be removed with this "
            "last account."},
        CodesNoticeCase{"NoCodes", false, 0, "Are you sure you want to sign out?"},
        CodesNoticeCase{"AnotherAccountStays", true, 2, "Are you sure you want to sign out?"}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameter selects the given account (true) or the current one (false); here both are 1001.
class FailedSignOutTable : public SignOutTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedSignOutTable, KeepsEverythingAndSaysWhy) {
  signInAccount("1001");
  failOnServer("POST", logoutPath("1001"), 500, "Sign-out is unavailable");
  logout("1001", GetParam());
  drainMain();
  ASSERT_TRUE(screen.tap(ViewQuery::title("SIGN OUT")));
  awaitCompletion();
  // Asserted before the error is read, because an empty optional must not be dereferenced.
  ASSERT_TRUE(probe.value<0>());
  EXPECT_EQ(probe.value<0>()->localizedDescription(), "Sign-out is unavailable");
  EXPECT_TRUE(toastShows("Sign-out is unavailable"));
  // The server's refusal comes before any removal on the device, so the account must still be
  // current, listed and stored.
  EXPECT_EQ(currentKuid(), "1001");
  EXPECT_EQ(savedKuids(), std::vector<std::string>{"1001"});
  EXPECT_TRUE(stored("1001"));
}

INSTANTIATE_TEST_SUITE_P(CurrentAndGiven, FailedSignOutTable, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Given" : "Current"; });

}  // namespace
}  // namespace signouttest
