/*
 * Runs the biometric owner check on differently configured phones and compares what the caller
 * receives with what the user sees. A table row carries a function that edits the device settings,
 * the expected error and timing, and the expected toast, pop-up or opened URL. The one test body
 * applies the settings before it asks, notes whether the answer came inside the call, then pumps
 * the main queue until it has come. The screen is read after the queue is drained, so late
 * messages count too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/PVBiometricAuthenticator.h"
#include "platform/auth/AuthenticationError.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/Application.h"
#include "tests/app/services/CompletionProbe.h"
#include "tests/app/signout/SignOutFixture.h"

namespace signouttest {
namespace {

using platform::device::BiometryKind;
using platform::device::DeviceSettings;
using platform::device::OwnerCheckAnswer;
using Code = platform::auth::AuthenticationErrorCode;

// What one phone answers the owner check, and what the user and the caller get.
struct OwnerCheckCase {
  const char* name;
  std::function<void(DeviceSettings&)> phone;
  // The completion's error; none confirms the owner.
  std::optional<Code> error;
  // Answered before the routine returns, else later on the main queue.
  bool atOnce;
  // These three default to no effect, so a row that leaves them out still asserts that nothing is
  // shown and nothing is opened.
  std::optional<std::string> toast = std::nullopt;
  std::optional<std::string> popUp = std::nullopt;
  bool opensSettings = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OwnerCheckCase; a failure then prints the row's name instead of raw bytes.
void PrintTo(const OwnerCheckCase& each, std::ostream* out) { *out << each.name; }

// Builds a settings edit that sets the biometry first and runs `more` after it, so the row's own
// change wins. An empty `more` is skipped because calling an empty std::function throws.
std::function<void(DeviceSettings&)> phone(BiometryKind kind,
                                           std::function<void(DeviceSettings&)> more = {}) {
  return [kind, more](DeviceSettings& settings) {
    settings.biometry = kind;
    if (more) more(settings);
  };
}

class OwnerCheckTest : public SignOutFixture, public ::testing::WithParamInterface<OwnerCheckCase> {};

TEST_P(OwnerCheckTest, AnswersOnceAndSaysWhyOnTheScreen) {
  platform::device::DeviceProfile::update(GetParam().phone);
  servicestest::CompletionProbe<std::optional<platform::Error>> probe;
  keyvant::PVBiometricAuthenticator::showBiometricConfirmation(root, probe.callback());
  // Read before any pumping: this is what tells an answer given inside the call from one that
  // arrives later.
  EXPECT_EQ(probe.called(), GetParam().atOnce);
  pumpUntil([&] { return probe.called(); });
  // Pumping stops at the first answer. Draining runs whatever is still queued, so a second answer
  // would push calls() above 1.
  drainMain();

  EXPECT_EQ(probe.calls(), 1);
  EXPECT_TRUE(probe.onMainThread());
  const auto& error = probe.value<0>();
  EXPECT_EQ(error.has_value(), GetParam().error.has_value());
  // A mismatch is already reported above; the guard keeps it from dereferencing an empty optional.
  if (error && GetParam().error) {
    EXPECT_EQ(error->code, static_cast<int>(*GetParam().error));
  }

  const auto toasts = toastTexts();
  if (GetParam().toast) {
    // Comparing the whole list also fails when the right toast appears twice.
    EXPECT_EQ(toasts, std::vector<std::string>{*GetParam().toast});
  } else {
    EXPECT_TRUE(toasts.empty());
  }
  const auto popUp = shownPopUp();
  EXPECT_EQ(popUp != nullptr, GetParam().popUp.has_value());
  if (popUp && GetParam().popUp) {
    EXPECT_EQ(popUp->subTitleString, *GetParam().popUp);
    EXPECT_FALSE(popUp->titleString);
    EXPECT_FALSE(popUp->secondaryActionTitle);
  }
  // Compares the number of opened URLs, not which one was opened.
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().size(), GetParam().opensSettings ? 1u : 0u);
}

const char* const kFaceIDMissing = "Face ID is not set up on this phone";
const char* const kTouchIDMissing = "Touch ID is not set up on this phone";
// Follows the name of the biometry; the rows wrap that name in std::string because two C strings
// cannot be joined with +.
const char* const kLocked =
    " is locked after too many failed attempts. Unlock your phone with its passcode and try again.";

// The allowed, denied and cancelled rows expect a later answer; the others expect it before the
// call returns. NoBiometry, for example, expects biometryNotAvailable at once, the Touch ID toast
// and one opened URL.
INSTANTIATE_TEST_SUITE_P(
    Phones, OwnerCheckTest,
    ::testing::Values(
        OwnerCheckCase{"FaceIDAllowed", phone(BiometryKind::faceID), std::nullopt, false},
        OwnerCheckCase{"TouchIDAllowed", phone(BiometryKind::touchID), std::nullopt, false},
        OwnerCheckCase{
            "Denied",
            phone(BiometryKind::faceID, [](auto& s) { s.ownerCheckAnswer = OwnerCheckAnswer::deny; }),
            Code::authenticationFailed, false},
        OwnerCheckCase{
            "Cancelled",
            phone(BiometryKind::touchID, [](auto& s) { s.ownerCheckAnswer = OwnerCheckAnswer::cancel; }),
            Code::userCancel, false},
        OwnerCheckCase{"FaceIDLockedOut",
                       phone(BiometryKind::faceID, [](auto& s) { s.biometricsLockedOut = true; }),
                       Code::biometryLockout, true, std::nullopt, std::string("Face ID") + kLocked},
        OwnerCheckCase{"TouchIDLockedOut",
                       phone(BiometryKind::touchID, [](auto& s) { s.biometricsLockedOut = true; }),
                       Code::biometryLockout, true, std::nullopt, std::string("Touch ID") + kLocked},
        OwnerCheckCase{"FaceIDWithoutPasscode",
                       phone(BiometryKind::faceID, [](auto& s) { s.passcodeSet = false; }),
                       Code::passcodeNotSet, true, "A passcode has not been set"},
        OwnerCheckCase{"FaceIDNotEnrolled",
                       phone(BiometryKind::faceID, [](auto& s) { s.biometricsEnrolled = false; }),
                       Code::biometryNotEnrolled, true, kFaceIDMissing},
        OwnerCheckCase{"TouchIDNotEnrolled",
                       phone(BiometryKind::touchID, [](auto& s) { s.biometricsEnrolled = false; }),
                       Code::biometryNotEnrolled, true, kTouchIDMissing},
        OwnerCheckCase{"NoBiometry", phone(BiometryKind::none), Code::biometryNotAvailable, true,
                       kTouchIDMissing, std::nullopt, true},
        // A check that cannot run and says nothing must not read as the owner's confirmation.
        OwnerCheckCase{
            "UnavailableWithoutReason",
            phone(BiometryKind::faceID, [](auto& s) { s.ownerCheckUnavailableWithoutReason = true; }),
            Code::biometryNotAvailable, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace signouttest
