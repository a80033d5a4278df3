/*
 * Tests the toast that showToast puts on the window: its size and place, its stay and exit, its
 * look, and the alert that replaces it when the text would be cut. A test calls showToast for some
 * screen, then reads the window's subviews through toastsShown and labelOf. Calls to advance carry
 * the toast to its removal, and drainMain runs queued main work, which has to happen before
 * looking for an alert. The parameterised suites inherit Toasts as well, so they share its
 * helpers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/UIColorExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AnimationLog.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/app/helpers/HelpersFixture.h"

namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using keyvant::UIViewControllerExtension;

class Toasts : public helperstest::HelpersFixture {
 protected:
  // The views the window shows besides its root screen.
  std::vector<std::shared_ptr<ui::View>> toastsShown() const {
    // The window's order is kept, so with two toasts the later one comes last. The root's view is
    // told apart by pointer, not by type or size.
    std::vector<std::shared_ptr<ui::View>> toasts;
    for (const auto& view : window->subviews()) {
      if (view != root->viewIfLoaded()) toasts.push_back(view);
    }
    return toasts;
  }
  // Gives null unless the toast holds exactly one subview and that subview is a Label, so an extra
  // child also counts as a failure.
  static std::shared_ptr<ui::Label> labelOf(const ui::View& toast) {
    return toast.subviews().size() == 1 ? std::dynamic_pointer_cast<ui::Label>(toast.subviews().front())
                                        : nullptr;
  }
};

// The phone's screen is 390 x 844 points.
constexpr double kScreenBottom = 844;

// `callerWidth` differs from the phone's 390 points on purpose: the expected width then shows
// which of the two was measured.
struct WidthCase {
  const char* name;
  ui::UserInterfaceIdiom idiom;
  bool inNavigationStack;
  double callerWidth;
  double expectedWidth;
};

class ToastWidths : public Toasts, public testing::WithParamInterface<WidthCase> {};

TEST_P(ToastWidths, FollowTheDeviceAndTheNavigationBar) {
  const auto& width = GetParam();
  // The device is chosen before any screen is shown, so the screens and the toast are made for the
  // same idiom.
  useDevice(width.idiom);
  auto caller = std::make_shared<ui::ViewController>();
  if (width.inNavigationStack) {
    showRoot(ui::NavigationController::withRootViewController(caller));
  } else {
    showRoot(caller);
  }
  // The width is set after showing the screen and before the toast, because the toast is measured
  // when showToast is called.
  caller->view()->setFrame({0, 0, width.callerWidth, kScreenBottom});

  UIViewControllerExtension::showToast(caller, "Saved", true);
  const auto toasts = toastsShown();
  ASSERT_EQ(toasts.size(), 1U);
  EXPECT_EQ(toasts[0]->frame().size, (ui::Size{width.expectedWidth, 44}));
  EXPECT_EQ(labelOf(*toasts[0])->frame(), (ui::Rect{0, 0, width.expectedWidth, 44}));
  // The centre follows the caller even where the toast is wider than it: 440 points centred at 150
  // start at x = -70.
  EXPECT_DOUBLE_EQ(toasts[0]->center().x, width.callerWidth / 2);
}

// A phone's toast leaves 20 points at each side: 300 - 40 = 260 for the caller alone, 390 - 40 =
// 350 in a stack. A pad's toast is 440 wide in both cases.
INSTANTIATE_TEST_SUITE_P(
    Devices, ToastWidths,
    testing::Values(WidthCase{"Phone", ui::UserInterfaceIdiom::phone, false, 300, 260},
                    // Inside a stack the navigation bar's width counts, not the screen's.
                    WidthCase{"PhoneInNavigationStack", ui::UserInterfaceIdiom::phone, true, 300, 350},
                    WidthCase{"Pad", ui::UserInterfaceIdiom::pad, false, 300, 440},
                    WidthCase{"PadInNavigationStack", ui::UserInterfaceIdiom::pad, true, 300, 440}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Toasts, RiseIntoPlaceStayAndLeaveAfterTwoAndAHalfSeconds) {
  // The log is shared, so it is emptied first; the counts of one and two records below start from
  // here.
  ui::AnimationLog::shared().clear();
  UIViewControllerExtension::showToast(root, "Copied", true);
  const auto toasts = toastsShown();
  ASSERT_EQ(toasts.size(), 1U);
  const auto toast = toasts[0];
  // The toast's centre lies 72 points above the screen's bottom, and half its height is 22: 844 -
  // 72 - 22 = 750 for the top edge. Frame and alpha hold their final values before any time has
  // passed.
  EXPECT_EQ(toast->frame(), (ui::Rect{20, kScreenBottom - 72 - 22, 350, 44}));
  EXPECT_EQ(toast->alpha(), 1);
  ASSERT_EQ(ui::AnimationLog::shared().records().size(), 1U);
  EXPECT_EQ(ui::AnimationLog::shared().records()[0],
            (ui::AnimationRecord{ui::AnimationKind::spring, 1.0, 0, ui::AnimationOptions::none, 1.0, 10}));

  // One millisecond short of 2.5 seconds the toast is still there; the next step of 1 ms reaches
  // the limit and removes it.
  advance(2499ms);
  EXPECT_EQ(toastsShown(), std::vector{toast});
  EXPECT_EQ(toast->alpha(), 1);

  advance(1ms);
  EXPECT_TRUE(toastsShown().empty());
  // The local pointer keeps the toast readable after it has left the window. Its centre ends at
  // 854, with its top edge at 832, so it is the zero alpha that hides it completely.
  EXPECT_EQ(toast->alpha(), 0);
  EXPECT_DOUBLE_EQ(toast->center().y, kScreenBottom + 10);
  ASSERT_EQ(ui::AnimationLog::shared().records().size(), 2U);
  EXPECT_EQ(ui::AnimationLog::shared().records()[1],
            (ui::AnimationRecord{ui::AnimationKind::spring, 0.5, 0, ui::AnimationOptions::none, 1.0, 10}));
}

struct StyleCase {
  bool isSuccess;
  const char* colour;
};

class ToastStyles : public Toasts, public testing::WithParamInterface<StyleCase> {};

TEST_P(ToastStyles, ShowOneCentredWhiteLineOnTheirColour) {
  UIViewControllerExtension::showToast(root, "The session is signed out", GetParam().isSuccess);
  // With no toast shown, at() throws and the test fails, where an index would read past the end.
  const auto toast = toastsShown().at(0);
  EXPECT_EQ(toast->backgroundColor(), keyvant::UIColorExtension::fromHexString(GetParam().colour));
  EXPECT_EQ(toast->layer().cornerRadius, 7);
  EXPECT_TRUE(toast->clipsToBounds());
  const auto label = labelOf(*toast);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "The session is signed out");
  EXPECT_EQ(label->textColor(), ui::Color::white());
  EXPECT_EQ(label->font().fontName(), "NunitoSans-SemiBold");
  EXPECT_EQ(label->font().pointSize(), 14);
  EXPECT_EQ(label->numberOfLines(), 1);
  EXPECT_EQ(label->textAlignment(), ui::TextAlignment::center);
  EXPECT_TRUE(label->clipsToBounds());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ToastStyles,
                         testing::Values(StyleCase{true, "61C9A8"}, StyleCase{false, "FF6666"}));

// The toast's one line shows 7 points of its 14-point font for each character: 50 of them on a
// phone's 350-point toast, 62 on a pad's 440.
struct LengthCase {
  const char* name;
  ui::UserInterfaceIdiom idiom;
  std::string message;
  bool inAlert;
};

class ToastLengths : public Toasts, public testing::WithParamInterface<LengthCase> {};

TEST_P(ToastLengths, AMessageTheLineWouldCutIsReadWholeInAnAlert) {
  const auto& length = GetParam();
  useDevice(length.idiom);
  showRoot(std::make_shared<ui::ViewController>());
  UIViewControllerExtension::showToast(root, length.message, false);
  // The queue is drained for short messages too, so that a missing alert means none was asked for,
  // not that it is still waiting.
  drainMain();

  const auto toasts = toastsShown();
  const auto alert = std::dynamic_pointer_cast<ui::AlertController>(root->presentedViewController());
  if (!length.inAlert) {
    ASSERT_EQ(toasts.size(), 1U);
    EXPECT_EQ(labelOf(*toasts[0])->text(), length.message);
    EXPECT_FALSE(alert);
    return;
  }
  // No toast cuts it: the alert shows the message and closes with OK.
  for (const auto& shown : toasts) {
    // Some other toast would be allowed here; only one carrying this message is a failure.
    const auto label = labelOf(*shown);
    EXPECT_FALSE(label && label->text() == length.message);
  }
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), length.message);
  EXPECT_FALSE(alert->title());
  EXPECT_TRUE(driver.tapAlertAction("OK"));
  EXPECT_FALSE(root->presentedViewController());
}

// On the phone 50 × 7 = 350 just fits and 51 needs 357. On the pad 60 × 7 = 420 fits in 440.
// "TwoLines" has only 22 characters, so it is the line break that sends it to the alert.
INSTANTIATE_TEST_SUITE_P(
    Messages, ToastLengths,
    testing::Values(
        LengthCase{"FiftyOnAPhone", ui::UserInterfaceIdiom::phone, std::string(50, 'a'), false},
        LengthCase{"FiftyOneOnAPhone", ui::UserInterfaceIdiom::phone, std::string(51, 'a'), true},
        LengthCase{"SixtyOnAPad", ui::UserInterfaceIdiom::pad, std::string(60, 'a'), false},
        LengthCase{"TwoLines", ui::UserInterfaceIdiom::pad, "Not synced.\nTry again.", true},
        LengthCase{"BackupPastTheBound", ui::UserInterfaceIdiom::phone,
                   "Your backup holds more than 1000 secrets, more than this phone can show. It was not synced "
                   "and is kept as it is.",
                   true},
        LengthCase{"PhoneAndBackupPastTheBound", ui::UserInterfaceIdiom::pad,
                   "This phone and your backup hold more than 1000 secrets together, more than a backup keeps. "
                   "Nothing was synced: delete some and sync again.",
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// The screen that speaks may be closing as it does: the alert waits for it to go and stands over
// the screen left.
TEST_F(Toasts, AnAlertSaidByAClosingScreenStandsOverTheScreenLeft) {
  const auto closing = std::make_shared<ui::ViewController>();
  root->present(closing, false);
  drainMain();
  // 80 characters exceed the phone's 50, so this message needs the alert.
  UIViewControllerExtension::showToast(closing, std::string(80, 'b'), false);
  // The dismissal starts before the queue is drained, so the screen is already going when the
  // alert's turn comes. The alert must then appear on root, not vanish with its caller.
  closing->dismiss(true);
  drainMain();
  const auto alert = std::dynamic_pointer_cast<ui::AlertController>(root->presentedViewController());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), std::string(80, 'b'));
}

// Every toast text the app composes itself, as it shows on a phone: the one line holds each whole,
// so each stays a toast. A sample device name stands in the two that name one.
TEST_F(Toasts, TheAppsOwnTextsFitThePhonesToast) {
  using keyvant::Localized;
  std::vector<std::string> texts = {
      "A passcode has not been set", "Verification failed", "Verification failed. Please try again.",
      "Verify Face ID to disable MFA", "Verify Touch ID to disable MFA", "Please allow us to use your camera",
      "Code copied to clipboard", "New secret added", "Codes are now saved in cloud", "Invalid passphrase",
      "Invalid user", "User does not exist", "Invalid QR code", "Success!", "Success",
      "Unable to login, please try again later",
      Localized::format("Devices_makeprimary_success", std::string("Asha's Tablet")),
      Localized::format("Devices_delete_success", std::string("Asha's Tablet"))};
  for (const char* key :
       {"PVSettings_security_passcode_success", "TOTP_copied", "PVResetPassword_success", "PVBackupcodes_copy_success",
        "PVBackupPhone_alert_deleteNumber_success", "PVBackupPhone_setup_OTP_success", "PVBackupPhone_setup_OTP_resent",
        "PVBackupPhone_setup_error_validNumber", "Sessions_delete_success", "PV_authenticator_scan_failure", "PV_authenticator_scan_unsupported",
        "PV_authenticator_save_failure", "PVPassphrase_empty", "PVPassphrase_failure", "PVPassphrase_success",
        "PV_MFA_verify_alert_approve", "PV_MFA_verify_alert_deny", "EditProfile_notLoaded", "Common_success",
        "PV_biotype_faceid_notfound", "PV_biotype_touchid_notfound"}) {
    // The texts are looked up rather than copied here, so a longer wording in the string table
    // makes this test fail.
    texts.push_back(Localized::string(key));
  }
  auto caller = std::make_shared<ui::ViewController>();
  // Inside a navigation stack the toast takes its 350 points from the bar, which gives room for 50
  // characters.
  showRoot(ui::NavigationController::withRootViewController(caller));
  for (const auto& text : texts) {
    UIViewControllerExtension::showToast(caller, text, true);
    drainMain();
    const auto toasts = toastsShown();
    ASSERT_EQ(toasts.size(), 1U) << text;
    EXPECT_EQ(labelOf(*toasts[0])->text(), text);
    EXPECT_FALSE(caller->presentedViewController()) << text;
    // Three seconds outlast the toast's 2.5, so the window is empty again before the next text and
    // the count of one holds.
    advance(3s);
  }
}

TEST_F(Toasts, FallBackToTheSystemFontWithoutNunitoSans) {
  // The catalogue is emptied before the toast is made, so its font cannot be found; the size of 14
  // must stay the same.
  ui::AssetCatalog::shared().reset();
  UIViewControllerExtension::showToast(root, "Failed", false);
  EXPECT_EQ(labelOf(*toastsShown().at(0))->font(), ui::Font::systemFont(14));
}

// The first toast runs from 0 to 2.5 seconds and the second from 1 to 3.5. Neither replaces,
// delays or shortens the other.
TEST_F(Toasts, TwoAtOnceLieOnTopOfEachOtherAndLeaveOnTheirOwnSchedules) {
  UIViewControllerExtension::showToast(root, "First", true);
  advance(1s);
  UIViewControllerExtension::showToast(root, "Second", false);
  auto toasts = toastsShown();
  ASSERT_EQ(toasts.size(), 2U);
  EXPECT_EQ(toasts[0]->frame(), toasts[1]->frame());
  EXPECT_EQ(labelOf(*toasts[1])->text(), "Second");

  // This reaches 2.5 seconds, the end of the first toast only; the last step reaches 3.5.
  advance(1500ms);
  toasts = toastsShown();
  ASSERT_EQ(toasts.size(), 1U);
  EXPECT_EQ(labelOf(*toasts[0])->text(), "Second");
  advance(1s);
  EXPECT_TRUE(toastsShown().empty());
}

TEST_F(Toasts, WithoutAKeyWindowNothingIsShownAndNothingBreaks) {
  // This pointer keeps the calling screen alive after the window has let go of it.
  const auto caller = root;
  window->setRootViewController(nullptr);
  window.reset();
  UIViewControllerExtension::showToast(caller, "Nobody sees this", true);
  // Time runs past 2.5 seconds so that any removal left scheduled would also run without a window.
  advance(3s);
  EXPECT_FALSE(caller->view()->window());
}

}  // namespace
