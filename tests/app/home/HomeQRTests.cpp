/*
 * Follows a QR sign-in from the scanned text to the attempt's state at the local accounts server.
 * QRSignInApproval::decide() first turns the text into an outcome, a code, an address, an account
 * and whether the owner must be checked, and the two parameterized suites test it without a
 * screen. The later tests hand text to home and, after settle(), compare the server's attempt with
 * the toasts, the overlay and the request count. They share home's didVerifyBiometric flag, which
 * lets one owner check serve one approval. The last tests open the scanner itself under different
 * camera permissions.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAuthCodeScanQRViewController.h"
#include "app/PVUIUtil.h"
#include "app/QRSignInApproval.h"
#include "app/UIStoryboardExtension.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/app/home/HomeFixture.h"

namespace hometest {
namespace {

using keyvant::QRSignInApproval;
using Outcome = QRSignInApproval::Outcome;

// The address that the approving rows carry and that decision.url must repeat. The same host over
// plain http is refused, so the scheme counts as much as the name.
const std::string kServer = "https://accounts.kelo.test";

// Two accounts on the phone: "1001" (current) and "2002".
class HomeQRFixture : public HomeFixture {
 protected:
  // Both accounts exist before a test shows home, as the base fixture requires. The false for
  // "2002" leaves "1001" current, and the rows that expect a text without a kuid to fall back to
  // "1001" rest on that.
  HomeQRFixture() {
    signInAccount("1001", {.mfa = true, .primary = true});
    signInAccount("2002", {.mfa = true, .primary = true}, false);
  }
  // Changes the stored record and nothing on screen. Tests that show home call it after
  // showHome(), when the launch sync has ended and can no longer write the record over the chosen
  // value.
  static void biometrics(const std::string& kuid, bool on) {
    editAccount(kuid, [on](keyvant::PVUser& user) { user.isBiometric = on; });
  }
  // Adds one for each request whose path ends in /pushstatus, whichever account sent it and
  // whatever the server answered. An approval the server refuses therefore counts too: scanning
  // one code twice gives 2.
  static std::size_t approvalsSent(const std::vector<localkelo::RecordedRequest>& requests) {
    std::size_t count = 0;
    for (const auto& request : requests) count += request.path.ends_with("/pushstatus");
    return count;
  }
  std::size_t approvals() { return approvalsSent(kelo.accounts().requests()); }
};

// Reading the scanned text and choosing the account.
struct ReadingCase {
  // The fields from code on matter for approve rows alone, because the test returns before
  // comparing them otherwise. Their defaults describe a text that falls back to the current
  // account: kuid "1001", named false.
  std::string name;
  std::string text;
  Outcome outcome;
  std::string code = "";
  std::string kuid = "1001";
  bool named = false;
};

class QRReadingTest : public HomeQRFixture, public ::testing::WithParamInterface<ReadingCase> {};

// The empty flow means that no owner check has happened on the way. For an ignored or invalid text
// the outcome is the whole result that is compared.
TEST_P(QRReadingTest, TheTextGivesTheCodeAddressAndAccount) {
  const auto& row = GetParam();
  const auto decision = QRSignInApproval::decide(row.text, {});
  EXPECT_EQ(decision.outcome, row.outcome);
  if (row.outcome != Outcome::approve) return;
  EXPECT_EQ(decision.code, row.code);
  EXPECT_EQ(decision.url, kServer);
  EXPECT_EQ(decision.kuid, row.kuid);
  EXPECT_EQ(decision.named, row.named);
}

// A name that merely contains "code" in lower case gives the code, so "xcodex=abc" and
// "codeurl=abc" both yield "abc", while "Code=abc" yields none. A value ends at its next equals
// sign: "a=b=c" becomes "a". A text lacking a code or an address is ignored without a word,
// whereas a complete one with an unknown account or another server is invalid. "&kuid" without a
// value counts as no kuid, hence "1001" with named false.
INSTANTIATE_TEST_SUITE_P(
    Texts, QRReadingTest,
    ::testing::Values(
        ReadingCase{"NoAmpersand", "code=abc", Outcome::ignore},
        ReadingCase{"WebAddress", kServer, Outcome::ignore},
        ReadingCase{"NoCode", "url=" + kServer + "&kuid=1001", Outcome::ignore},
        ReadingCase{"NoAddress", "code=abc&kuid=1001", Outcome::ignore},
        ReadingCase{"CapitalCode", "Code=abc&url=" + kServer, Outcome::ignore},
        ReadingCase{"CodeInsideAWord", "xcodex=abc&url=" + kServer, Outcome::approve, "abc"},
        ReadingCase{"CodeBeforeUrl", "codeurl=abc&url=" + kServer, Outcome::approve, "abc"},
        ReadingCase{"SecondEqualsCuts", "code=a=b=c&url=" + kServer, Outcome::approve, "a"},
        ReadingCase{"LaterCodeWins", "code=one&code=two&url=" + kServer, Outcome::approve, "two"},
        ReadingCase{"PartWithoutEquals", "code&url=" + kServer, Outcome::ignore},
        ReadingCase{"KuidWithoutEquals", "code=abc&url=" + kServer + "&kuid", Outcome::approve, "abc"},
        ReadingCase{"CurrentAccount", "code=abc&url=" + kServer + "&kuid=1001", Outcome::approve, "abc",
                    "1001", true},
        ReadingCase{"OtherAccount", "code=abc&url=" + kServer + "&kuid=2002", Outcome::approve, "abc", "2002",
                    true},
        ReadingCase{"UnknownAccount", "code=abc&url=" + kServer + "&kuid=3003", Outcome::invalid},
        ReadingCase{"ForeignServer", "code=abc&url=https://collector.example&kuid=1001", Outcome::invalid},
        ReadingCase{"PlainHttp", "code=abc&url=http://accounts.kelo.test", Outcome::invalid}),
    [](const ::testing::TestParamInfo<ReadingCase>& info) { return info.param.name; });

// When the device-owner check runs before the approval.
struct CheckCase {
  // currentBiometric belongs to "1001" and otherBiometric to "2002". An empty kuid means that the
  // text names no account.
  std::string name;
  std::string kuid;
  bool currentBiometric;
  bool otherBiometric;
  QRSignInApproval::Flow flow;
  bool check;
};

class QRCheckTest : public HomeQRFixture, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(QRCheckTest, TheCheckRunsForAnAccountThatAsksUnlessOneCoversIt) {
  const auto& row = GetParam();
  biometrics("1001", row.currentBiometric);
  biometrics("2002", row.otherBiometric);
  // With an empty kuid the whole parameter is left out, so the row tests a text without it and not
  // one with an empty value.
  const std::string kuidPart = row.kuid.empty() ? "" : "&kuid=" + row.kuid;
  const auto decision = QRSignInApproval::decide("code=abc&url=" + kServer + kuidPart, row.flow);
  ASSERT_EQ(decision.outcome, Outcome::approve);
  EXPECT_EQ(decision.ownerCheck, row.check);
}

// A passed check covers the current account by itself. For "2002" it also needs
// checkCoversOtherAccounts: with ownerCheckPassed alone the check still runs, with both flags it
// is skipped. An account without biometrics gets no check whatever the other account has set, as
// "CurrentWithoutBiometrics" and "OtherWithoutBiometrics" show from both sides.
INSTANTIATE_TEST_SUITE_P(
    Flows, QRCheckTest,
    ::testing::Values(CheckCase{"NoKuidCurrentAsksWithoutACheckSoFar", "", true, false, {}, true},
                      CheckCase{
                          "NoKuidCurrentCheckedOnTheWay", "", true, false, {.ownerCheckPassed = true}, false},
                      CheckCase{"CurrentWithoutBiometrics", "1001", false, true, {}, false},
                      CheckCase{"CurrentFromASheetWithoutCheck", "1001", true, false, {}, true},
                      CheckCase{"OtherAsks", "2002", false, true, {.ownerCheckPassed = true}, true},
                      CheckCase{"OtherCoveredByHomesSheetCheck",
                                "2002",
                                false,
                                true,
                                {.ownerCheckPassed = true, .checkCoversOtherAccounts = true},
                                false},
                      CheckCase{"OtherWithoutBiometrics", "2002", true, false, {}, false}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

class HomeQRTest : public HomeQRFixture {};

// A text without a kuid borrows the current account, so with none current the decision has nobody
// to approve for, although code and address are in order.
TEST_F(HomeQRTest, NoCurrentAccountMakesATextWithoutKuidInvalid) {
  keyvant::PVUserHandler::shared()->setCurrentUserKuid("");
  EXPECT_EQ(QRSignInApproval::decide("code=abc&url=" + kServer, {}).outcome, Outcome::invalid);
}

TEST_F(HomeQRTest, ScanningTheTextTheServerOpenedApprovesItOnce) {
  ASSERT_TRUE(showHome());
  // Without biometrics no owner check stands between scan and request, so the overlay can be
  // tested right after the call.
  biometrics("1001", false);
  const auto text = openQRSignIn("1001", "qr-home");
  home->didScanQRCodeWithSecret(text);
  // This must come before settle(): the overlay is gone again once the approval has ended, as the
  // last check of this half shows.
  EXPECT_TRUE(keyvant::PVUIUtil::shared()->loadingView()->superview())
      << "the named account gets the overlay";
  settle();
  ASSERT_TRUE(server().attempts().find("qr-home"));
  EXPECT_EQ(server().attempts().find("qr-home")->status, 1);
  EXPECT_EQ(server().attempts().find("qr-home")->modePref, 1);
  EXPECT_TRUE(toastShows("Success!"));
  EXPECT_FALSE(keyvant::PVUIUtil::shared()->loadingView()->superview());

  // Home sends a text it has already approved once more and leaves the refusal to the server. That
  // makes two requests and two toasts, the second carrying the server's error.
  home->didScanQRCodeWithSecret(text);
  settle();
  EXPECT_EQ(approvals(), 2u);
  EXPECT_EQ(toastTexts().size(), 2u);
  EXPECT_NE(toastTexts().back(), "Success!") << "a used code gets the server's error";
}

TEST_F(HomeQRTest, ATextWithoutKuidApprovesForTheCurrentAccountWithoutOverlay) {
  ASSERT_TRUE(showHome());
  biometrics("1001", false);
  // The call is needed for the attempt it opens at the server. Its returned text is dropped,
  // because the test scans one of its own that names no account.
  openQRSignIn("1001", "qr-plain");
  home->didScanQRCodeWithSecret("code=qr-plain&url=" + kServer);
  // The overlay may not have been created yet in this test, so the pointer is tested before its
  // superview is read.
  EXPECT_FALSE(keyvant::PVUIUtil::shared()->loadingView() &&
               keyvant::PVUIUtil::shared()->loadingView()->superview());
  settle();
  EXPECT_EQ(server().attempts().find("qr-plain")->status, 1);
  EXPECT_TRUE(toastShows("Success"));
}

// One text names an account that is not on the phone, the other a foreign server. Home shows the
// same message for both, and the request count proves that the refusal happens before anything is
// sent.
TEST_F(HomeQRTest, AnInvalidTextSendsNothing) {
  ASSERT_TRUE(showHome());
  for (const auto& text : std::vector<std::string>{"code=x&url=" + kServer + "&kuid=3003",
                                                   "code=x&url=https://collector.example&kuid=1001"}) {
    home->didScanQRCodeWithSecret(text);
    settle();
  }
  EXPECT_EQ(approvals(), 0u);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"Invalid QR code", "Invalid QR code"}));
}

TEST_F(HomeQRTest, TheCodeSheetsCheckCoversAnotherAccountOnceThenItAsksAgain) {
  ASSERT_TRUE(showHome());
  biometrics("1001", false);
  biometrics("2002", true);
  // Without a preset answer an owner prompt stays open until the test answers it. A prompt that
  // appeared wrongly in the first half would thus be visible instead of being answered unnoticed.
  platform::device::DeviceProfile::update(
      [](platform::device::DeviceSettings& settings) { settings.ownerCheckAnswer.reset(); });
  // Stands for the check passed on the way to the code sheet. Home passes it on for one scan, and
  // the completion of that approval clears it.
  home->didVerifyBiometric = true;
  home->didScanQRCodeWithSecret(openQRSignIn("2002", "qr-covered"));
  settle();
  EXPECT_FALSE(platform::auth::OwnerCheckPrompt::shared().isShowing());
  EXPECT_EQ(server().attempts().find("qr-covered")->status, 1);
  EXPECT_FALSE(home->didVerifyBiometric) << "cleared by the approval's completion";

  home->didScanQRCodeWithSecret(openQRSignIn("2002", "qr-asks"));
  // Pumps until the prompt shows instead of calling settle(), since the approval now waits for the
  // owner's answer. The count of 1 that follows is still the covered approval: nothing is sent
  // while the prompt is open.
  ASSERT_TRUE(pumpUntil([] { return platform::auth::OwnerCheckPrompt::shared().isShowing(); }));
  EXPECT_EQ(approvals(), 1u);
  ASSERT_TRUE(platform::auth::OwnerCheckPrompt::shared().answer(platform::device::OwnerCheckAnswer::allow));
  settle();
  EXPECT_EQ(server().attempts().find("qr-asks")->status, 1);
}

// verifyQRCode() takes account, code and address ready-made, so no text is read here. The second
// call reuses the spent code to show that overlay and flag are cleared on failure as well as on
// success.
TEST_F(HomeQRTest, VerifyQRCodeApprovesUnderTheOverlayAndEndsTheCodeSheetsCheck) {
  ASSERT_TRUE(showHome());
  openQRSignIn("2002", "qr-verify");
  home->didVerifyBiometric = true;
  home->verifyQRCode("2002", "qr-verify", kServer);
  EXPECT_TRUE(keyvant::PVUIUtil::shared()->loadingView()->superview());
  settle();
  const auto attempt = server().attempts().find("qr-verify");
  ASSERT_TRUE(attempt);
  EXPECT_EQ(attempt->status, 1);
  EXPECT_EQ(attempt->modePref, 1);
  EXPECT_TRUE(toastShows("Success!"));
  EXPECT_FALSE(keyvant::PVUIUtil::shared()->loadingView()->superview());
  EXPECT_FALSE(home->didVerifyBiometric);

  home->didVerifyBiometric = true;
  home->verifyQRCode("2002", "qr-verify", kServer);
  settle();
  EXPECT_NE(toastTexts().back(), "Success!") << "a used code gets the server's error";
  EXPECT_FALSE(home->didVerifyBiometric) << "cleared whatever the answer";
  EXPECT_FALSE(keyvant::PVUIUtil::shared()->loadingView()->superview());
}

// The camera before the scanner, presented from home's tab shell.
struct HomeCameraCase {
  // userAllows separates "Granted" from "Refused", which share the notDetermined status. popUp
  // means that something other than the scanner is presented.
  std::string name;
  platform::device::PermissionStatus status;
  bool userAllows;
  bool scanner;
  bool popUp;
};

class HomeCameraTest : public HomeQRFixture, public ::testing::WithParamInterface<HomeCameraCase> {};

TEST_P(HomeCameraTest, TheScannerOpensOnlyWithTheCamera) {
  ASSERT_TRUE(showHome());
  platform::device::DeviceProfile::update([](platform::device::DeviceSettings& settings) {
    settings.camera.status = GetParam().status;
    settings.camera.userAllows = GetParam().userAllows;
  });
  home->showScanScreen();
  settle();
  // The presentation may hang on the shell or on home, so both are tried. The cast then tells the
  // scanner from a pop-up, and nothing presented leaves both checks false.
  const auto presented =
      shell->presentedViewController() ? shell->presentedViewController() : home->presentedViewController();
  const auto scanner = std::dynamic_pointer_cast<keyvant::PVAuthCodeScanQRViewController>(presented);
  EXPECT_EQ(scanner != nullptr, GetParam().scanner);
  if (scanner) {
    EXPECT_EQ(scanner->delegate, home);
  }
  EXPECT_EQ(presented && !scanner, GetParam().popUp);
}

// Denied is the one status here that brings a pop-up. A refusal given just now and a restricted
// camera both end without any screen.
INSTANTIATE_TEST_SUITE_P(
    Statuses, HomeCameraTest,
    ::testing::Values(
        HomeCameraCase{"Authorized", platform::device::PermissionStatus::authorized, true, true, false},
        HomeCameraCase{"Granted", platform::device::PermissionStatus::notDetermined, true, true, false},
        HomeCameraCase{"Refused", platform::device::PermissionStatus::notDetermined, false, false, false},
        HomeCameraCase{"Denied", platform::device::PermissionStatus::denied, false, false, true},
        HomeCameraCase{"Restricted", platform::device::PermissionStatus::restricted, false, false, false}),
    [](const ::testing::TestParamInfo<HomeCameraCase>& info) { return info.param.name; });

// Home presents the scanner from its tab shell; outside one there is nothing to present from.
TEST_F(HomeQRFixture, HomeOutsideATabShellOpensNoScanner) {
  // Built by hand and put in a bare navigation stack, because showHome() would bring the tab shell
  // along. The coach marks that showHome() stops must therefore be stopped here too.
  home = keyvant::UIStoryboardExtension::instantiate<keyvant::PVAuthHomeViewController>(
      "PVAuthHomeViewController");
  ASSERT_TRUE(home);
  const auto stack = platform::ui::NavigationController::withRootViewController(home);
  appWindow->setRootViewController(stack);
  appWindow->makeKeyAndVisible();
  settle();
  home->coachMarksController->stop();
  ASSERT_FALSE(home->tabBarController());
  // The camera is authorized, a state in which home inside the shell opens the scanner, so the
  // absent shell is what keeps it closed.
  platform::device::DeviceProfile::update([](platform::device::DeviceSettings& settings) {
    settings.camera.status = platform::device::PermissionStatus::authorized;
  });
  home->showScanScreen();
  settle();
  EXPECT_FALSE(stack->presentedViewController());
  EXPECT_FALSE(home->presentedViewController());
}

}  // namespace
}  // namespace hometest
