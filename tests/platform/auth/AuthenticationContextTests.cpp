/*
 * Exercises checks of the device's owner against a phone whose settings each test can change
 * first. A test edits the shared DeviceProfile, then asks an AuthenticationContext whether a
 * policy can run, or runs it and collects the reply in a ReplyRecorder. With ownerCheckAnswer set
 * in the profile, the reply comes without further help; with it empty, the check waits in the
 * shared OwnerCheckPrompt until the test calls answer(). Replies are expected off the main thread,
 * so tests pump until one is recorded before looking at it. Profile and prompt outlive a test, so
 * the fixture resets both around it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "platform/auth/AuthenticationContext.h"
#include "platform/auth/AuthenticationError.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "tests/support/PlatformFixture.h"

using platform::Error;
using platform::auth::AuthenticationContext;
using platform::auth::AuthenticationError;
using platform::auth::BiometryType;
using platform::auth::OwnerCheckPrompt;
using platform::auth::Policy;
using platform::device::BiometryKind;
using platform::device::DeviceProfile;
using platform::device::DeviceSettings;
using platform::device::OwnerCheckAnswer;

namespace {

// What an evaluation replied, and whether the reply came off the main thread.
class ReplyRecorder {
 public:
  // The closure holds its own reference to the state, so a reply that comes after the recorder is
  // gone still writes to live memory. Closures taken from one recorder all count into the same
  // calls.
  platform::auth::EvaluationReply::Reply reply() {
    return [state = state_](bool success, std::optional<Error> error) {
      std::lock_guard lock(state->mutex);
      ++state->calls;
      state->success = success;
      state->error = std::move(error);
      // Sampled inside the closure, since only there is the current thread the one that delivers
      // the reply.
      state->onMainThread = platform::DispatchQueue::isMainThread();
    };
  }
  int calls() const {
    std::lock_guard lock(state_->mutex);
    return state_->calls;
  }
  bool success() const {
    std::lock_guard lock(state_->mutex);
    return state_->success;
  }
  // Empty both before a reply and after one without an error, so calls() has to be checked to tell
  // them apart. A wrong domain fails the test but still returns the code.
  std::optional<std::int64_t> errorCode() const {
    std::lock_guard lock(state_->mutex);
    if (!state_->error) return std::nullopt;
    EXPECT_EQ(state_->error->domain, AuthenticationError::kDomain);
    return state_->error->code;
  }
  bool onMainThread() const {
    std::lock_guard lock(state_->mutex);
    return state_->onMainThread;
  }

 private:
  struct State {
    mutable std::mutex mutex;
    int calls = 0;
    bool success = false;
    std::optional<Error> error;
    // Starts as true so that a test expecting a reply off the main thread cannot pass when no
    // reply came.
    bool onMainThread = true;
  };
  // Copies of a recorder share this state, which lets evaluate() return its recorder by value
  // while the closure keeps writing to the same place.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

class DeviceOwnerCheck : public testsupport::PlatformFixture {
 protected:
  // Runs after the base fixture is built, and the destructor's reset before the base is torn down,
  // so both resets happen while the fixture's phone is in place.
  DeviceOwnerCheck() { resetDevice(); }
  ~DeviceOwnerCheck() override { resetDevice(); }

  static void resetDevice() {
    DeviceProfile::reset();
    OwnerCheckPrompt::shared().reset();
  }

  // Evaluates and waits for the reply.
  ReplyRecorder evaluate(Policy policy) {
    // Nothing here answers a prompt: the profile must hold an answer, or the policy must be one
    // that cannot run, or no reply comes to end the wait. The context is a temporary, gone before
    // the wait begins, so the reply has to arrive without it.
    ReplyRecorder recorder;
    AuthenticationContext().evaluatePolicy(policy, "Authenticate", recorder.reply());
    pumpUntil([&] { return recorder.calls() > 0; });
    return recorder;
  }
};

struct CanEvaluateCase {
  const char* name;
  // Applied on top of the reset profile, so a row names only what differs from it. The
  // face_id_ready row changes nothing and so pins the defaults: a passcode, and Face ID enrolled
  // and not locked out.
  std::function<void(DeviceSettings&)> device;
  Policy policy;
  std::optional<int> errorCode;
  BiometryType biometryType;
};

// GoogleTest finds this by argument-dependent lookup and names the row in a failure instead of
// dumping its bytes.
void PrintTo(const CanEvaluateCase& param, std::ostream* out) { *out << param.name; }

class DeviceOwnerCheckCanEvaluate : public DeviceOwnerCheck,
                                    public ::testing::WithParamInterface<CanEvaluateCase> {};

TEST_P(DeviceOwnerCheckCanEvaluate, AnswersWithThePlatformsReasonAndBiometryType) {
  const auto& param = GetParam();
  DeviceProfile::update(param.device);
  AuthenticationContext context;
  std::optional<Error> error;

  const bool can = context.canEvaluatePolicy(param.policy, &error);

  EXPECT_EQ(can, !param.errorCode.has_value());
  // Has to stop the test on a mismatch: an unexpected error would otherwise lead to dereferencing
  // the empty expected code below.
  ASSERT_EQ(error.has_value(), param.errorCode.has_value());
  if (error) {
    EXPECT_EQ(error->domain, AuthenticationError::kDomain);
    EXPECT_EQ(error->code, *param.errorCode);
  }
  // Read after canEvaluatePolicy, because a context reports none until asked. A refusal fills it
  // in too: not_enrolled fails with -7 and still gives faceID.
  EXPECT_EQ(context.biometryType(), param.biometryType);
}

const auto kBiometrics = Policy::deviceOwnerAuthenticationWithBiometrics;
const auto kOwner = Policy::deviceOwnerAuthentication;

// The same device can differ by policy: locked out, it gives -8 for biometrics and no error for
// the owner policy, which falls back to the passcode. Without a passcode both give -5.
INSTANTIATE_TEST_SUITE_P(
    Device, DeviceOwnerCheckCanEvaluate,
    ::testing::Values(
        CanEvaluateCase{"face_id_ready", [](DeviceSettings&) {}, kBiometrics, std::nullopt,
                        BiometryType::faceID},
        CanEvaluateCase{"touch_id_ready", [](DeviceSettings& d) { d.biometry = BiometryKind::touchID; },
                        kBiometrics, std::nullopt, BiometryType::touchID},
        CanEvaluateCase{"no_passcode", [](DeviceSettings& d) { d.passcodeSet = false; }, kBiometrics, -5,
                        BiometryType::faceID},
        CanEvaluateCase{"no_biometry_hardware", [](DeviceSettings& d) { d.biometry = BiometryKind::none; },
                        kBiometrics, -6, BiometryType::none},
        CanEvaluateCase{"not_enrolled", [](DeviceSettings& d) { d.biometricsEnrolled = false; }, kBiometrics,
                        -7, BiometryType::faceID},
        CanEvaluateCase{"locked_out", [](DeviceSettings& d) { d.biometricsLockedOut = true; }, kBiometrics,
                        -8, BiometryType::faceID},
        // The passcode stands in for biometrics that cannot be used.
        CanEvaluateCase{"owner_policy_without_biometry",
                        [](DeviceSettings& d) {
                          d.biometry = BiometryKind::none;
                          d.biometricsEnrolled = false;
                        },
                        kOwner, std::nullopt, BiometryType::none},
        CanEvaluateCase{"owner_policy_locked_out", [](DeviceSettings& d) { d.biometricsLockedOut = true; },
                        kOwner, std::nullopt, BiometryType::faceID},
        CanEvaluateCase{"owner_policy_no_passcode", [](DeviceSettings& d) { d.passcodeSet = false; }, kOwner,
                        -5, BiometryType::faceID}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceOwnerCheck, BiometryTypeIsNoneUntilTheContextHasBeenAsked) {
  AuthenticationContext context;
  EXPECT_EQ(context.biometryType(), BiometryType::none);
  context.canEvaluatePolicy(kBiometrics);
  EXPECT_EQ(context.biometryType(), BiometryType::faceID);
}

struct AnswerCase {
  const char* name;
  OwnerCheckAnswer answer;
  std::optional<int> errorCode;
};

void PrintTo(const AnswerCase& param, std::ostream* out) { *out << param.name; }

class DeviceOwnerCheckEvaluation : public DeviceOwnerCheck,
                                   public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DeviceOwnerCheckEvaluation, RepliesOnceOffTheMainThreadWithTheProfilesAnswer) {
  const auto& param = GetParam();
  // With an answer in the profile the check finishes by itself, and no test code calls answer().
  DeviceProfile::update([&](DeviceSettings& d) { d.ownerCheckAnswer = param.answer; });

  const auto recorder = evaluate(kOwner);

  // evaluate() returns at the first reply; draining the main queue gives a repeat that comes by
  // way of it the chance to be counted.
  drainMain();
  EXPECT_EQ(recorder.calls(), 1);
  EXPECT_FALSE(recorder.onMainThread());
  EXPECT_EQ(recorder.success(), !param.errorCode.has_value());
  EXPECT_EQ(recorder.errorCode(), param.errorCode);
  EXPECT_FALSE(OwnerCheckPrompt::shared().isShowing());
}

TEST_P(DeviceOwnerCheckEvaluation, AWaitingPromptRepliesWhenAnswered) {
  const auto& param = GetParam();
  // An empty answer leaves the check waiting in the prompt.
  DeviceProfile::update([](DeviceSettings& d) { d.ownerCheckAnswer.reset(); });
  ReplyRecorder recorder;

  AuthenticationContext().evaluatePolicy(kOwner, "Authenticate", recorder.reply());
  drainMain();
  ASSERT_TRUE(OwnerCheckPrompt::shared().isShowing());
  EXPECT_EQ(OwnerCheckPrompt::shared().shownReason(), "Authenticate");
  EXPECT_EQ(recorder.calls(), 0);

  // True because a check was there to take the answer. The reply still comes on another thread,
  // hence the wait that follows.
  EXPECT_TRUE(OwnerCheckPrompt::shared().answer(param.answer));
  pumpUntil([&] { return recorder.calls() > 0; });
  EXPECT_FALSE(recorder.onMainThread());
  EXPECT_EQ(recorder.success(), !param.errorCode.has_value());
  EXPECT_EQ(recorder.errorCode(), param.errorCode);
  EXPECT_FALSE(OwnerCheckPrompt::shared().isShowing());
}

INSTANTIATE_TEST_SUITE_P(Device, DeviceOwnerCheckEvaluation,
                         ::testing::Values(AnswerCase{"allow", OwnerCheckAnswer::allow, std::nullopt},
                                           AnswerCase{"deny", OwnerCheckAnswer::deny, -1},
                                           AnswerCase{"cancel", OwnerCheckAnswer::cancel, -2},
                                           AnswerCase{"system_cancel", OwnerCheckAnswer::systemCancel, -4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceOwnerCheck, AnEvaluationThatCannotRunRepliesWithTheReasonWithoutPrompting) {
  // With no answer set, a check that got as far as the prompt would wait there. A reply of -8
  // therefore shows the refusal came before any prompt.
  DeviceProfile::update([](DeviceSettings& d) {
    d.biometricsLockedOut = true;
    d.ownerCheckAnswer.reset();
  });

  EXPECT_EQ(evaluate(kBiometrics).errorCode(), -8);
  EXPECT_FALSE(OwnerCheckPrompt::shared().isShowing());
}

TEST_F(DeviceOwnerCheck, ThePasscodeAnswersWhenBiometricsAreLockedOut) {
  // Only the lockout is changed, so success also rests on the reset profile's own answer being
  // allow.
  DeviceProfile::update([](DeviceSettings& d) { d.biometricsLockedOut = true; });

  EXPECT_TRUE(evaluate(kOwner).success());
}

TEST_F(DeviceOwnerCheck, WaitingPromptsAreAnsweredOldestFirst) {
  DeviceProfile::update([](DeviceSettings& d) { d.ownerCheckAnswer.reset(); });
  ReplyRecorder first;
  ReplyRecorder second;
  AuthenticationContext().evaluatePolicy(kOwner, "first", first.reply());
  AuthenticationContext().evaluatePolicy(kOwner, "second", second.reply());

  // The cancel goes to "first", which gets -2, while "second" has no reply and moves to the front.
  // The allow below then reaches "second".
  OwnerCheckPrompt::shared().answer(OwnerCheckAnswer::cancel);
  pumpUntil([&] { return first.calls() > 0; });
  EXPECT_EQ(first.errorCode(), -2);
  EXPECT_EQ(second.calls(), 0);
  EXPECT_EQ(OwnerCheckPrompt::shared().shownReason(), "second");

  OwnerCheckPrompt::shared().answer(OwnerCheckAnswer::allow);
  pumpUntil([&] { return second.calls() > 0; });
  EXPECT_TRUE(second.success());
}

// Whose check the person answers: the expanded notification's, whose prompt stands over whatever
// shows, before the app's; the app's only while the app is not in the background, and again once it
// is back.
struct InFrontCase {
  const char* name;
  bool notificationAsks;
  bool appAway;
  // The reason of the check answered, or none when none is in front.
  std::optional<std::string> answered;
};

void PrintTo(const InFrontCase& param, std::ostream* out) { *out << param.name; }

class DeviceOwnerCheckInFront : public DeviceOwnerCheck, public ::testing::WithParamInterface<InFrontCase> {
 protected:
  // Puts the application back even when an assertion ends the test while it is in the background.
  ~DeviceOwnerCheckInFront() override { platform::ui::Application::shared().reset(); }
};

TEST_P(DeviceOwnerCheckInFront, ThePersonAnswersTheCheckInFrontOfThem) {
  const auto& param = GetParam();
  DeviceProfile::update([](DeviceSettings& d) { d.ownerCheckAnswer.reset(); });
  auto& prompt = OwnerCheckPrompt::shared();
  ReplyRecorder app;
  ReplyRecorder notification;
  AuthenticationContext().evaluatePolicy(kOwner, "app", app.reply());
  if (param.notificationAsks) {
    // Marks checks started while it is alive as the notification's. It ends with this block,
    // before anything is answered, so the mark has to stay with the check. The app's check was
    // started earlier, so being answered second shows that age does not decide between the two.
    const OwnerCheckPrompt::AskingForNotification asking;
    AuthenticationContext().evaluatePolicy(kOwner, "notification", notification.reply());
  }
  if (param.appAway) platform::ui::Application::shared().enterBackground();

  EXPECT_EQ(prompt.shownReason(), param.answered);
  // With the app away and no notification asking, answer() returns false although the app's check
  // is still waiting, and that check must not be used up by it.
  EXPECT_EQ(prompt.answer(OwnerCheckAnswer::allow), param.answered.has_value());
  auto& answered = param.answered == "notification" ? notification : app;
  if (param.answered) pumpUntil([&] { return answered.calls() > 0; });
  drainMain();
  EXPECT_EQ(app.calls(), param.answered == "app" ? 1 : 0);
  EXPECT_EQ(notification.calls(), param.answered == "notification" ? 1 : 0);

  // The app's check left waiting is in front again once the app is.
  if (app.calls() > 0) return;
  // Reached by the three rows where the app's check was not the one answered. In one of them the
  // app never left, and coming to the foreground again must not disturb the waiting check.
  platform::ui::Application::shared().enterForeground();
  EXPECT_EQ(prompt.shownReason(), "app");
  EXPECT_TRUE(prompt.answer(OwnerCheckAnswer::allow));
  pumpUntil([&] { return app.calls() > 0; });
  EXPECT_TRUE(app.success());
  EXPECT_FALSE(prompt.isWaiting());
}

// In TheAppsAwayWaitsForItsReturn no reason is shown, the first allow is refused and both counts
// stay 0; after the return "app" is shown and the second allow succeeds.
INSTANTIATE_TEST_SUITE_P(
    Device, DeviceOwnerCheckInFront,
    ::testing::Values(InFrontCase{"TheAppsInFront", false, false, "app"},
                      InFrontCase{"TheAppsAwayWaitsForItsReturn", false, true, std::nullopt},
                      InFrontCase{"TheNotificationsBeforeTheAppsOlderOne", true, false, "notification"},
                      InFrontCase{"TheNotificationsWhileTheAppIsAway", true, true, "notification"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceOwnerCheck, AnsweringWithNothingWaitingDoesNothing) {
  EXPECT_FALSE(OwnerCheckPrompt::shared().answer(OwnerCheckAnswer::allow));
  EXPECT_EQ(OwnerCheckPrompt::shared().shownReason(), std::nullopt);
}

}  // namespace
