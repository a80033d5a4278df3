/*
 * Drives the MFA options screen against the fixture's local servers and checks what it shows,
 * opens and sends. A request dictionary goes in as pushInfo: its kuid picks the saved account, and
 * its category picks the QR scanner, the TOTP sheet or a card whose first button opens nothing.
 * Tests act by tap, direct call or scanned text, let pending work settle, then read the fixture's
 * records of answers, completions and toasts. Attempts must be started, and account or camera
 * settings changed, before the step that depends on them.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/MultiUserUtil/PVUser.h"
#include "app/PVAuthCodeScanQRViewController.h"
#include "app/PVMFAOptionsViewController.h"
#include "app/PVPopUpAlertController.h"
#include "app/PVTOTPViewController.h"
#include "app/SlideInPresentationManager.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/camera/CaptureSession.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenDriver.h"
#include "tests/app/approval/ApprovalScreensFixture.h"

namespace approvaltest {
namespace {

using keyvant::Localized;
using keyvant::PVMFAOptionsViewController;
using platform::device::PermissionStatus;
using Request = keyvant::RoutingQuery::RequestDictionary;

// The os value "null" counts as absent, so the details line made from this request ends in a bare
// separator: "Pune, Firefox, ".
Request optionsRequest(const std::string& kuid, const std::string& category) {
  return {{"type", "0"}, {"category", category}, {"kuid", kuid}, {"city", "pune"}, {"browser", "firefox"}, {"os", "null"}};
}

class MFAOptionsScreenTest : public ApprovalScreensFixture {
 protected:
  std::shared_ptr<PVMFAOptionsViewController> showOptions(const Request& request) {
    return show<PVMFAOptionsViewController>("PVMFAOptionsViewController",
                                            [&](PVMFAOptionsViewController& screen) { screen.pushInfo = request; });
  }
  // A missing outlet yields a marker text, which keeps it apart from a button that exists but has
  // no title and reads as "".
  static std::string titleOf(const std::shared_ptr<PVMFAOptionsViewController>& screen, const std::string& outlet) {
    const auto button = std::dynamic_pointer_cast<platform::ui::Button>(screen->outlet(outlet));
    return button ? button->title().value_or("") : "<no button>";
  }
  static std::string textOf(const std::shared_ptr<PVMFAOptionsViewController>& screen, const std::string& outlet) {
    const auto label = std::dynamic_pointer_cast<platform::ui::Label>(screen->outlet(outlet));
    return label ? label->text().value_or("") : "<no label>";
  }
  // Null both when nothing is presented and when the presented screen is of another type, so a
  // test can ask which screen came up as well as whether one did.
  template <class Screen>
  static std::shared_ptr<Screen> over(const std::shared_ptr<PVMFAOptionsViewController>& screen) {
    return std::dynamic_pointer_cast<Screen>(screen->presentedViewController());
  }
  // The second argument is the person's answer at the permission prompt. It decides the outcome
  // while the status is notDetermined: true leads to the scanner, false to nothing.
  static void allowCamera(PermissionStatus status, bool userAllows) {
    platform::device::DeviceProfile::update([&](platform::device::DeviceSettings& settings) {
      settings.camera.status = status;
      settings.camera.userAllows = userAllows;
    });
  }
  // Scans `text` on the screen and waits for what it sets off.
  void scan(const std::shared_ptr<PVMFAOptionsViewController>& screen, const std::string& text) {
    screen->didScanQRCodeWithSecret(text);
    // Read before settle(), which lets the answer finish and the overlay go away. Read afterwards,
    // it would be false for named accounts too.
    overlayAtScan = overlayShown();
    settle();
  }
  bool overlayAtScan = false;
};

// The card and its buttons.

struct CategoryCase {
  const char* name;
  // Without a value the request has no category key at all, which is a separate input from an
  // unrecognised one such as "12".
  std::optional<std::string> category;
  bool scanQR;
  bool totp;
};

// Both flags are expected in each row, so a category that wrongly set the two together would fail
// here.
class CategoryTest : public MFAOptionsScreenTest, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(CategoryTest, TitlesTheButtonsForTheOptionAsked) {
  // An empty request names no account, so this screen keeps the titles the scene was drawn with.
  // They serve as the baseline for the categories that change nothing.
  const auto scene = showOptions({});
  auto request = optionsRequest("2002", "");
  // The key is removed first so that the "Missing" row really lacks it; the other rows put their
  // own value back.
  request.erase("category");
  if (GetParam().category) request["category"] = *GetParam().category;
  const auto screen = showOptions(request);
  // Categories are compared whole: "1" sets isScanQR and "2" sets isTOTP, while "12" sets neither
  // although it begins with "1".
  EXPECT_EQ(screen->isScanQR, GetParam().scanQR);
  EXPECT_EQ(screen->isTOTP, GetParam().totp);
  EXPECT_EQ(textOf(screen, "labelEmail"), "2002@kelo.test");
  EXPECT_EQ(textOf(screen, "labelDetails"), "Pune, Firefox, ");
  if (GetParam().scanQR || GetParam().totp) {
    EXPECT_EQ(titleOf(screen, "buttonAllowSignin"),
              GetParam().scanQR ? keyvant::UnicodeText::uppercased(Localized::string("MFA_modes_scanqr")) : "SHOW TOTP");
    EXPECT_EQ(titleOf(screen, "buttonDeny"), Localized::string("Common_close"));
    return;
  }
  // With neither option the scene's titles remain and the first button opens nothing, but the
  // second button still ends the screen, once.
  EXPECT_EQ(titleOf(screen, "buttonAllowSignin"), titleOf(scene, "buttonAllowSignin"));
  EXPECT_EQ(titleOf(screen, "buttonDeny"), titleOf(scene, "buttonDeny"));
  screen->allowSignin();
  settle();
  EXPECT_FALSE(screen->presentedViewController());
  screen->deny();
  EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Categories, CategoryTest,
                         ::testing::Values(CategoryCase{"ScanQR", "1", true, false},
                                           CategoryCase{"TOTP", "2", false, true},
                                           CategoryCase{"Push", "0", false, false},
                                           CategoryCase{"Unknown", "12", false, false},
                                           CategoryCase{"Missing", std::nullopt, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MFAOptionsScreenTest, ARequestForNoSavedAccountKeepsTheScenesCardAndOnlyCloses) {
  const auto scene = showOptions({});
  // A saved account without an email is still found; the label falls back to "Request from". This
  // differs from the unknown accounts below, where the label keeps the scene's text.
  editAccount("2002", [](keyvant::PVUser& user) { user.userEmail.reset(); });
  EXPECT_EQ(textOf(showOptions(optionsRequest("2002", "1")), "labelEmail"), "Request from");
  // Two ways to have no account: a kuid that is not saved, and no kuid. The empty string only
  // marks the second request, whose key is erased before use.
  for (auto request : {optionsRequest("4242", "1"), optionsRequest("", "2")}) {
    if (request["kuid"].empty()) request.erase("kuid");
    const auto screen = showOptions(request);
    EXPECT_FALSE(screen->thisUser);
    // The categories "1" and "2" are valid here, yet neither flag is set: the account has to be
    // found before the category counts.
    EXPECT_FALSE(screen->isScanQR || screen->isTOTP);
    for (const auto* outlet : {"labelEmail", "labelDetails"}) EXPECT_EQ(textOf(screen, outlet), textOf(scene, outlet));
    for (const auto* outlet : {"buttonAllowSignin", "buttonDeny"}) EXPECT_EQ(titleOf(screen, outlet), titleOf(scene, outlet));
    screen->allowSignin();
    settle();
    EXPECT_FALSE(screen->presentedViewController());
  }
}

TEST_F(MFAOptionsScreenTest, TheSecondButtonSendsNothing) {
  // A live attempt exists, so an answer sent by mistake would reach it and show up in its status.
  startAttempt("2002", "t-qr");
  const auto screen = showOptions(optionsRequest("2002", "1"));
  ASSERT_TRUE(platform::ui::ScreenDriver().tap(screen->outlet("buttonDeny")));
  settle();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(answersSent(), 0u);
  // The status is still unset, which is not the same as the 0 that a denial on the push screen
  // records. The second button here closes without denying.
  EXPECT_FALSE(attempt("t-qr")->status);
}

// The scanned text.

struct ScanCase {
  const char* name;
  // The text is split at "&" into parts, and each part at "=" into a name and a value. The rows
  // below probe how those names and values are read.
  std::string text;
  // The account and token approved; none when nothing is sent.
  std::optional<std::string> approvedFor;
  // The default fits the rows approved for 2002; rows that answer for the current account 1001 use
  // "t-cur" instead.
  std::string tokenId = "t-qr";
  // Named accounts show the overlay and "Success!".
  bool named = true;
};

class ScannedTextTest : public MFAOptionsScreenTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(ScannedTextTest, ApprovesOnlyAUsableSignInText) {
  const auto& row = GetParam();
  // Both accounts get an attempt, each with its own token, so an approval that picked the wrong
  // account or token would show up in the checks below.
  startAttempt("2002", "t-qr");
  startAttempt("1001", "t-cur");
  const auto screen = showOptions(optionsRequest("2002", "1"));
  scan(screen, row.text);
  // An unusable text leaves no trace: no overlay, no toast, and the screen does not end, so the
  // person can scan again.
  if (!row.approvedFor) {
    EXPECT_EQ(answersSent(), 0u);
    EXPECT_FALSE(overlayAtScan);
    EXPECT_TRUE(toastTexts().empty());
    EXPECT_EQ(completions, 0);
    return;
  }
  ASSERT_EQ(answersSent(), 1u);
  const auto answer = attempt(row.tokenId);
  EXPECT_EQ(answer->status, 1);
  // A scanned approval carries modePref 1, where an approval from the push card carries 0.
  EXPECT_EQ(answer->modePref, 1);
  // The device belongs to the account named in the text, or to the current account when none is
  // named: "dt-2002" or "dt-1001".
  EXPECT_EQ(answer->answeringDevice, "dt-" + *row.approvedFor);
  EXPECT_EQ(overlayAtScan, row.named);
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(toastsAtCompletion, std::vector<std::string>{row.named ? "Success!" : "Success"});
}

// Names match by containing a key, so "qrcode" counts as code and "server_url" as url. When a name
// contains several, code is taken before url and url before kuid: "kuid_url_code=t-qr" sets the
// code. A repeated key keeps its last value, so "code=t-cur" followed by "code=t-qr" gives t-qr. A
// value ends at its second "=", which turns "2002=x" into 2002, and a part with no "=" leaves the
// earlier value alone.
INSTANTIATE_TEST_SUITE_P(
    Texts, ScannedTextTest,
    ::testing::Values(
        ScanCase{"NamedAccount", "code=t-qr&url=" + kAccounts + "&kuid=2002", "2002"},
        ScanCase{"NamedCurrentAccount", "code=t-cur&url=" + kAccounts + "&kuid=1001", "1001", "t-cur"},
        ScanCase{"NoAccountIsTheCurrentOne", "code=t-cur&url=" + kAccounts, "1001", "t-cur", false},
        ScanCase{"UnknownAccount", "code=t-qr&url=" + kAccounts + "&kuid=4242", std::nullopt},
        ScanCase{"NoAmpersand", "code=t-qr;url=" + kAccounts + ";kuid=2002", std::nullopt},
        ScanCase{"NoCode", "token=t-qr&url=" + kAccounts + "&kuid=2002", std::nullopt},
        ScanCase{"NoURL", "code=t-qr&kuid=2002&host=" + kAccounts, std::nullopt},
        ScanCase{"NamesThatContainTheKeys", "qrcode=t-qr&server_url=" + kAccounts + "&user_kuid=2002", "2002"},
        ScanCase{"CodeBeforeURLBeforeKuid", "url=" + kAccounts + "&kuid_url_code=t-qr&kuid=2002", "2002"},
        ScanCase{"LaterPartsWin", "code=t-cur&kuid=1001&code=t-qr&url=" + kAccounts + "&kuid=2002", "2002"},
        ScanCase{"APartWithoutEqualsSetsNothing", "code=t-qr&url=" + kAccounts + "&kuid=2002&code", "2002"},
        ScanCase{"ValueCutAtItsSecondEquals", "code=t-qr=extra&url=" + kAccounts + "&kuid=2002=x", "2002"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MFAOptionsScreenTest, WithoutACurrentAccountAnUnnamedTextIsIgnored) {
  startAttempt("1001", "t-qr");
  const auto screen = showOptions(optionsRequest("2002", "1"));
  // With this keychain item gone, a text without a kuid has no account to fall back on. It is
  // ignored silently, although the attempt for 1001 is open.
  keyvant::KVKeyChainWrapper::removeItemForKey("KKeyvant_U0", servicestest::kConfiguration.bundleService(),
                                               servicestest::kConfiguration.appGroup());
  scan(screen, "code=t-qr&url=" + kAccounts);
  EXPECT_EQ(answersSent(), 0u);
  EXPECT_EQ(completions, 0);
}

// Not sent: the error toast, then the screen ends.
TEST_F(MFAOptionsScreenTest, AnApprovalThatCannotBeSentToastsItsErrorBeforeEnding) {
  startAttempt("2002", "t-qr");
  const auto screen = showOptions(optionsRequest("2002", "1"));
  // The url points at the local search server instead of the accounts server, so the approval is
  // turned down before it is sent.
  scan(screen, "code=t-qr&url=" + kelo.search().baseURL() + "&kuid=2002");
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(toastsAtCompletion, std::vector<std::string>{"The sign-in request names an unknown server"});

  // The account is still found, but it has no device to answer with. The same screen is scanned
  // again, so the second completion and toast add to the first.
  editAccount("2002", [](keyvant::PVUser& user) { user.device = nullptr; });
  scan(screen, "code=t-qr&url=" + kAccounts + "&kuid=2002");
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(toastsAtCompletion, (std::vector<std::string>{"The sign-in request names an unknown server",
                                                          "No device is registered for the account"}));
  EXPECT_FALSE(overlayShown());
  // No request reached the foreign server either, so the token was not disclosed to it.
  EXPECT_TRUE(kelo.search().requests().empty());
  EXPECT_EQ(answersSent(), 0u);
}

TEST_F(MFAOptionsScreenTest, ARefusedApprovalToastsTheServersMessageBeforeEnding) {
  startAttempt("2002", "t-qr");
  // The attempt must be started before the clock moves. Advancing by exactly its lifetime is
  // already enough for the server to refuse it.
  clock->advance(std::chrono::milliseconds(localkelo::SignInAttempts::kLifetimeMilliseconds));
  scan(showOptions(optionsRequest("2002", "1")), "code=t-qr&url=" + kAccounts + "&kuid=2002");
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(toastsAtCompletion, std::vector<std::string>{"This sign-in request has expired"});
}

// The scanner.

struct CameraCase {
  const char* name;
  PermissionStatus status;
  bool userAllows;
  bool opensScanner;
  // True only for denied, the status that a person can change in the settings. A refusal at the
  // prompt and a restricted camera open nothing.
  bool asksForSettings;
};

class CameraStatusTest : public MFAOptionsScreenTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraStatusTest, OpensTheScannerOnlyWithTheCamera) {
  allowCamera(GetParam().status, GetParam().userAllows);
  const auto screen = showOptions(optionsRequest("2002", "1"));
  ASSERT_TRUE(platform::ui::ScreenDriver().tap(screen->outlet("buttonAllowSignin")));
  settle();
  const auto scanner = over<keyvant::PVAuthCodeScanQRViewController>(screen);
  EXPECT_EQ(scanner != nullptr, GetParam().opensScanner);
  if (scanner) {
    // The scanner reports to the options screen, which is how a scanned text reaches
    // didScanQRCodeWithSecret.
    EXPECT_EQ(scanner->delegate, screen);
  }
  const auto popUp = over<keyvant::PVPopUpAlertController>(screen);
  // Asserted rather than expected, because the checks after the early return dereference the
  // pop-up.
  ASSERT_EQ(popUp != nullptr, GetParam().asksForSettings);
  if (!popUp) return;
  EXPECT_EQ(popUp->titleString, "Permissions needed");
  EXPECT_EQ(popUp->subTitleString, "Please allow camera access in the settings app.");
  EXPECT_EQ(popUp->image ? popUp->image->name() : std::nullopt, "scanqr_failled");
  EXPECT_EQ(popUp->primaryActionTitle, Localized::string("PV_MFA_verify_alert_settings"));
  EXPECT_EQ(popUp->secondaryActionTitle, Localized::string("Common_cancel"));
  // Found by its title, so this also shows that the pop-up is on screen with a button that can be
  // tapped.
  ASSERT_TRUE(platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::title(*popUp->primaryActionTitle)));
  settle();
  ASSERT_EQ(platform::ui::Application::shared().openedURLs().size(), 1u);
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().front().absoluteString(),
            platform::ui::Application::kOpenSettingsURLString);
  // Leaving for the settings does not end the screen; the sign-in can go on afterwards.
  EXPECT_EQ(completions, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, CameraStatusTest,
    ::testing::Values(CameraCase{"Authorized", PermissionStatus::authorized, true, true, false},
                      CameraCase{"GrantedAtThePrompt", PermissionStatus::notDetermined, true, true, false},
                      CameraCase{"RefusedAtThePrompt", PermissionStatus::notDetermined, false, false, false},
                      CameraCase{"Denied", PermissionStatus::denied, false, false, true},
                      CameraCase{"Restricted", PermissionStatus::restricted, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MFAOptionsScreenTest, TheSettingsPopUpsCancelDoesNothing) {
  allowCamera(PermissionStatus::denied, false);
  const auto screen = showOptions(optionsRequest("2002", "1"));
  screen->allowSignin();
  settle();
  ASSERT_TRUE(platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::title(Localized::string("Common_cancel"))));
  settle();
  // Cancel takes the pop-up away and leaves the options screen up, without opening the settings or
  // ending the sign-in.
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_TRUE(platform::ui::Application::shared().openedURLs().empty());
  EXPECT_EQ(completions, 0);
}

TEST_F(MFAOptionsScreenTest, AScannedCodeApprovesAfterTheOneOwnerCheck) {
  editAccount("2002", [](keyvant::PVUser& user) { user.isBiometric = true; });
  // From here the owner check waits on screen until the test answers it, so the state before the
  // answer can be checked.
  ownerAnswersWhenAsked();
  startAttempt("2002", "t-qr");
  const auto screen = showOptions(optionsRequest("2002", "1"));
  screen->allowSignin();
  ASSERT_TRUE(pumpUntil([] { return platform::auth::OwnerCheckPrompt::shared().isShowing(); }));
  // The scanner must not be presented while the owner check is still open.
  EXPECT_FALSE(screen->presentedViewController());
  ASSERT_TRUE(platform::auth::OwnerCheckPrompt::shared().answer(platform::device::OwnerCheckAnswer::allow));
  // The scanner has to be up before the code is injected, since its capture session is what
  // receives the code.
  ASSERT_TRUE(pumpUntil([&] { return over<keyvant::PVAuthCodeScanQRViewController>(screen) != nullptr; }));
  ASSERT_EQ(platform::camera::CaptureSession::injectScannedQRCode("code=t-qr&url=" + kAccounts + "&kuid=2002"), 1u);
  ASSERT_TRUE(pumpUntil([&] { return completions > 0; }));
  // Gives a second owner check time to appear, so that the next check means something. The one
  // check before the scanner covers the approval too.
  settle();
  EXPECT_FALSE(platform::auth::OwnerCheckPrompt::shared().isShowing());
  EXPECT_EQ(attempt("t-qr")->status, 1);
  EXPECT_EQ(attempt("t-qr")->modePref, 1);
  EXPECT_EQ(toastsAtCompletion, std::vector<std::string>{"Success!"});
}

TEST_F(MFAOptionsScreenTest, AFailedOwnerCheckOpensNothing) {
  editAccount("2002", [](keyvant::PVUser& user) { user.isBiometric = true; });
  ownerAnswersWhenAsked();
  // The owner check guards both options: a denial keeps the scanner closed for "1" and the TOTP
  // sheet closed for "2".
  for (const auto* category : {"1", "2"}) {
    const auto screen = showOptions(optionsRequest("2002", category));
    screen->allowSignin();
    ASSERT_TRUE(pumpUntil([] { return platform::auth::OwnerCheckPrompt::shared().isShowing(); }));
    ASSERT_TRUE(platform::auth::OwnerCheckPrompt::shared().answer(platform::device::OwnerCheckAnswer::deny));
    settle();
    EXPECT_FALSE(screen->presentedViewController()) << category;
  }
}

// The TOTP sheet.

TEST_F(MFAOptionsScreenTest, TheTOTPSheetShowsTheAccountsOwnSecret) {
  // The secret is set on 2002, which is not the current account, so the sheet has to take it from
  // the account the request names.
  editAccount("2002", [](keyvant::PVUser& user) { user.totpSecret = kServiceSecret; });
  const auto screen = showOptions(optionsRequest("2002", "2"));
  ASSERT_TRUE(platform::ui::ScreenDriver().tap(screen->outlet("buttonAllowSignin")));
  settle();
  const auto sheet = over<keyvant::PVTOTPViewController>(screen);
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->otherUser);
  EXPECT_EQ(sheet->secret, kServiceSecret);
  // The custom presentation style and the screen's own transitioning delegate go together:
  // UIKit-style presentation consults the delegate for a custom style.
  EXPECT_EQ(sheet->transitioningDelegate(), screen->slideInTransitioningDelegate());
  EXPECT_EQ(sheet->modalPresentationStyle(), platform::ui::ModalPresentationStyle::custom);
  // The sheet holds its delegate weakly, so lock() is needed, and the sheet does not keep the
  // screen alive.
  EXPECT_EQ(sheet->scanQRDelegate.lock(), screen);
  // Showing a code answers nothing: no request is sent and the screen stays open behind the sheet.
  EXPECT_EQ(answersSent(), 0u);
  EXPECT_EQ(completions, 0);
}

TEST_F(MFAOptionsScreenTest, AnAccountWithoutATOTPSecretGetsAnEmptyOne) {
  // A missing secret does not stop the sheet from opening; it arrives as an empty string.
  editAccount("2002", [](keyvant::PVUser& user) { user.totpSecret.reset(); });
  const auto screen = showOptions(optionsRequest("2002", "2"));
  screen->allowSignin();
  settle();
  const auto sheet = over<keyvant::PVTOTPViewController>(screen);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->secret, "");
}

TEST_F(MFAOptionsScreenTest, TheSheetsScanOptionSwapsItForTheScannerWithoutASecondOwnerCheck) {
  editAccount("2002", [](keyvant::PVUser& user) { user.isBiometric = true; });
  const auto screen = showOptions(optionsRequest("2002", "2"));
  screen->allowSignin();
  settle();
  const auto sheet = over<keyvant::PVTOTPViewController>(screen);
  ASSERT_TRUE(sheet);
  // Set only once the sheet is up. The first owner check has been passed by then, and a second one
  // would now stay on screen and be caught below.
  ownerAnswersWhenAsked();
  sheet->showScanQR();
  settle();
  EXPECT_FALSE(platform::auth::OwnerCheckPrompt::shared().isShowing());
  // The sheet must be gone by now, because the screen's presented controller is the scanner itself
  // and not the sheet.
  const auto scanner = over<keyvant::PVAuthCodeScanQRViewController>(screen);
  ASSERT_TRUE(scanner);
  EXPECT_EQ(scanner->delegate, screen);
}

}  // namespace
}  // namespace approvaltest
