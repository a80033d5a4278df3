/*
 * Checks how KACustomHandlerManager divides its moments between the host's handler and the SDK's
 * own behaviour. A parameterised test sends each moment to two recording handlers, one lacking
 * just that method and one having nothing else. The remaining tests cover what happens by default:
 * the loading overlay and failure alert around a feedback upload, and the review prompt. The
 * handler is set through static calls and stays until it is replaced, so the tests of the defaults
 * rely on starting with none set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "KAnalytics/common/KACustomHandlerManager.h"
#include "KAnalytics/common/KAnalytics.h"
#include "KAnalytics/iOS/Alerts/KALoader.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/SdkScreenFixture.h"
#include "tests/kanalytics/SdkScreens.h"

namespace {

using kanalytics::KACustomHandler;
using kanalytics::KACustomHandlerManager;
using kanalytics::KALoader;
using Method = KACustomHandler::Method;

// A host handler that implements the methods it is given and notes each call by its method.
class RecordingHandler : public KACustomHandler {
 public:
  explicit RecordingHandler(std::set<Method> implemented) : implemented_(std::move(implemented)) {}

  // The set given to the constructor is the only thing that makes a method count as implemented.
  // Every override below records its call regardless, so a manager that skipped this question
  // would show up in `calls`.
  bool respondsTo(Method method) const override { return implemented_.contains(method); }
  void userConsentPresent(bool, const std::optional<platform::Error>&) override {
    note(Method::userConsentPresent);
  }
  void userConsentDismiss(std::int32_t) override { note(Method::userConsentDismiss); }
  void willSendCrashReport(bool) override { note(Method::willSendCrashReport); }
  void crashConsentPresent(bool, const std::optional<platform::Error>&) override {
    note(Method::crashConsentPresent);
  }
  void crashConsentDismiss(std::int64_t) override { note(Method::crashConsentDismiss); }
  void feedbackScreenWillOpen(const std::shared_ptr<platform::ui::ViewController>&) override {
    note(Method::feedbackScreenWillOpen);
  }
  void feedbackScreenWillClose() override { note(Method::feedbackScreenWillClose); }
  void sendFeedbackBegan() override { note(Method::sendFeedbackBegan); }
  void sendFeedbackEndWithSuccess() override { note(Method::sendFeedbackEndWithSuccess); }
  void sendFeedbackEndWithFailure() override { note(Method::sendFeedbackEndWithFailure); }
  std::optional<std::string> setFeedbackTag() override {
    note(Method::setFeedbackTag);
    return "host-tag";
  }
  void sendReportBegan() override { note(Method::sendReportBegan); }
  void sendReportEndWithSuccess() override { note(Method::sendReportEndWithSuccess); }
  void sendReportEndWithFailure() override { note(Method::sendReportEndWithFailure); }
  void openURL(const platform::URL&) override { note(Method::openURL); }
  void willDisplayReviewPrompt() override { note(Method::willDisplayReviewPrompt); }
  void rateUsActionCompletionHandler(std::int64_t) override { note(Method::rateUsActionCompletionHandler); }

  // Kept in order and with repeats, so comparing it with a one-element vector also catches a
  // moment delivered twice. It has no lock, so the handler is meant to be called from one thread
  // at a time.
  std::vector<Method> calls;

 private:
  void note(Method method) { calls.push_back(method); }
  std::set<Method> implemented_;
};

class KACustomHandlerManagerTest : public kanalyticstest::SdkScreenFixture {
 protected:
  // The app is running in the foreground: the feedback kit presents only over an active app.
  KACustomHandlerManagerTest() : window(kanalyticstest::SdkScreens::showHostWindow()) {
    // The window is already up here, because the initialiser list runs before the constructor
    // body.
    platform::ui::Application::shared().launch(nlohmann::json::object());
  }

  // Shown means sitting directly in the host window; a loader that has no parent, or another one,
  // counts as hidden.
  bool loaderShown() const { return KALoader::sharedInstance()->superview() == window; }
  // Null when the topmost screen is not an alert, which lets the tests use the result as a
  // condition too.
  static std::shared_ptr<platform::ui::AlertController> alertShown() {
    return std::dynamic_pointer_cast<platform::ui::AlertController>(
        platform::ui::ScreenDriver().topMostScreen());
  }

  std::shared_ptr<platform::ui::Window> window;
};

// Pairs one call on the manager with the handler method it should reach. The name becomes part of
// a GoogleTest test name, so it has to be unique and may hold only letters, digits and
// underscores.
struct Moment {
  const char* name;
  Method method;
  std::function<void()> call;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; otherwise
// it would fall back to dumping the struct's bytes.
void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }

// Both the test instances and the set of other methods are built from this table, so a new moment
// needs just one more row, plus an override in RecordingHandler that notes it.
const Moment kMoments[] = {
    {"userConsentPresent", Method::userConsentPresent,
     [] { KACustomHandlerManager::userConsentPresent(true, std::nullopt); }},
    {"userConsentDismiss", Method::userConsentDismiss, [] { KACustomHandlerManager::userConsentDismiss(1); }},
    {"willSendCrashReport", Method::willSendCrashReport,
     [] { KACustomHandlerManager::willSendCrashReport(true); }},
    {"crashConsentPresent", Method::crashConsentPresent,
     [] { KACustomHandlerManager::crashConsentPresent(true, std::nullopt); }},
    {"crashConsentDismiss", Method::crashConsentDismiss,
     [] { KACustomHandlerManager::crashConsentDismiss(3); }},
    {"feedbackScreenWillOpen", Method::feedbackScreenWillOpen,
     [] { KACustomHandlerManager::feedbackScreenWillOpen(nullptr); }},
    {"feedbackScreenWillClose", Method::feedbackScreenWillClose,
     [] { KACustomHandlerManager::feedbackScreenWillClose(); }},
    {"sendFeedbackBegan", Method::sendFeedbackBegan, [] { KACustomHandlerManager::sendFeedbackBegan(); }},
    {"sendFeedbackEndWithSuccess", Method::sendFeedbackEndWithSuccess,
     [] { KACustomHandlerManager::sendFeedbackEndWithSuccess(); }},
    {"sendFeedbackEndWithFailure", Method::sendFeedbackEndWithFailure,
     [] { KACustomHandlerManager::sendFeedbackEndWithFailure(); }},
    {"setFeedbackTag", Method::setFeedbackTag, [] { KACustomHandlerManager::setFeedbackTag(); }},
    {"sendReportBegan", Method::sendReportBegan, [] { KACustomHandlerManager::sendReportBegan(); }},
    {"sendReportEndWithSuccess", Method::sendReportEndWithSuccess,
     [] { KACustomHandlerManager::sendReportEndWithSuccess(); }},
    {"sendReportEndWithFailure", Method::sendReportEndWithFailure,
     [] { KACustomHandlerManager::sendReportEndWithFailure(); }},
    {"openURL", Method::openURL,
     [] { KACustomHandlerManager::openURL(*platform::URL::make("https://kelo.test")); }},
    {"willDisplayReviewPrompt", Method::willDisplayReviewPrompt,
     [] { KACustomHandlerManager::willDisplayReviewPrompt([] {}); }},
    {"rateUsActionCompletionHandler", Method::rateUsActionCompletionHandler,
     [] { KACustomHandlerManager::rateUsActionCompletionHandler(2); }},
};

class KACustomHandlerMomentTest : public KACustomHandlerManagerTest,
                                  public ::testing::WithParamInterface<Moment> {};

// Each moment reaches the host only when it implements that moment's method; a handler that
// implements every other method hears nothing of it.
TEST_P(KACustomHandlerMomentTest, ReachesTheHostOnlyWhenItImplementsTheMethod) {
  const auto& moment = GetParam();
  std::set<Method> others;
  for (const auto& each : kMoments) {
    if (each.method != moment.method) others.insert(each.method);
  }
  auto without = std::make_shared<RecordingHandler>(others);
  // Registered through KAnalytics here and directly on the manager further down, so both ways of
  // setting a handler are covered.
  kanalytics::KAnalytics::setCustomHandler(without);
  // The handler does not implement this method, so the SDK is left to its own behaviour, which may
  // put up screens of its own.
  moment.call();
  EXPECT_TRUE(without->calls.empty());

  auto with = std::make_shared<RecordingHandler>(std::set{moment.method});
  KACustomHandlerManager::setCustomHandler(with);
  moment.call();
  // Equality asks for exactly one call, of this method and no other.
  EXPECT_EQ(with->calls, std::vector{moment.method});
  // Lets main-queue work started by either call finish before the fixture is torn down.
  drainMain();
}

// Names each instance after its moment instead of its index, for example
// Moments/KACustomHandlerMomentTest.ReachesTheHostOnlyWhenItImplementsTheMethod/openURL, so a
// failure or a test filter can point to one moment.
INSTANTIATE_TEST_SUITE_P(Moments, KACustomHandlerMomentTest, ::testing::ValuesIn(kMoments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KACustomHandlerManagerTest,
       WithoutAHandlerTheFeedbackUploadShowsAndHidesTheOverlayAndTheFailureAlert) {
  KACustomHandlerManager::sendFeedbackBegan();
  EXPECT_TRUE(loaderShown());
  EXPECT_FALSE(window->isUserInteractionEnabled());
  // Reported on the main thread itself, as an upload failing before it sends does: no deadlock.
  KACustomHandlerManager::sendFeedbackEndWithFailure();
  // Touches must work again by the time the call returns. The overlay's removal and the alert are
  // polled for instead, since they may come later on the main queue.
  EXPECT_TRUE(window->isUserInteractionEnabled());
  ASSERT_TRUE(pumpUntil([&] { return !loaderShown() && alertShown(); }));
  const auto alert = alertShown();
  EXPECT_EQ(alert->title(), "Feedback");
  EXPECT_EQ(alert->message(), "Your feedback could not be sent. Please try again later.");
  ASSERT_TRUE(platform::ui::ScreenDriver().tapAlertAction("OK"));
  EXPECT_FALSE(alertShown());
  // With no handler to supply one, the tag is an empty optional.
  EXPECT_FALSE(KACustomHandlerManager::setFeedbackTag());
}

TEST_F(KACustomHandlerManagerTest, AnUploadEndReportedOffTheMainThreadWaitsForTheOverlayToHide) {
  KACustomHandlerManager::sendFeedbackBegan();
  // A plain bool is enough, because it is read only after join(), which orders the thread's write
  // before the read.
  bool ended = false;
  std::thread upload([&ended] {
    KACustomHandlerManager::sendFeedbackEndWithSuccess();
    ended = true;
  });
  // The main thread has to keep pumping before it joins. The upload thread waits there for
  // main-thread work, so calling join() first would leave each thread waiting for the other.
  ASSERT_TRUE(pumpUntil([&] { return window->isUserInteractionEnabled(); }));
  upload.join();
  EXPECT_TRUE(ended);
  ASSERT_TRUE(pumpUntil([&] { return !loaderShown(); }));
  // Only a failed upload brings up an alert; a successful one ends with the overlay gone.
  EXPECT_FALSE(alertShown());
}

TEST_F(KACustomHandlerManagerTest, AHandlerOfTheStartOnlyStillHasTheOverlayHiddenAtTheEnd) {
  KACustomHandlerManager::setCustomHandler(
      std::make_shared<RecordingHandler>(std::set{Method::sendFeedbackBegan}));
  KACustomHandlerManager::sendFeedbackBegan();
  EXPECT_FALSE(loaderShown());
  // The host took the start, so the SDK showed no overlay. It is put up by hand to give the end
  // something to hide.
  KALoader::sharedInstance()->displayLoadingView();
  // The handler does not implement this method, so the end falls to the SDK even though the host
  // had handled the start.
  KACustomHandlerManager::sendFeedbackEndWithSuccess();
  ASSERT_TRUE(pumpUntil([&] { return !loaderShown(); }));
}

// The closure passed in stands for showing the prompt, and the counter tells who took the moment:
// 1 without a handler, still 1 when the host takes it, and 2 once the handler is removed.
TEST_F(KACustomHandlerManagerTest, TheReviewPromptShowsUnlessTheHostTakesIt) {
  int shown = 0;
  KACustomHandlerManager::willDisplayReviewPrompt([&shown] { ++shown; });
  EXPECT_EQ(shown, 1);
  const auto host = std::make_shared<RecordingHandler>(std::set{Method::willDisplayReviewPrompt});
  KACustomHandlerManager::setCustomHandler(host);
  KACustomHandlerManager::willDisplayReviewPrompt([&shown] { ++shown; });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(host->calls, std::vector{Method::willDisplayReviewPrompt});
  // A handler set to none is gone at the next moment.
  KACustomHandlerManager::setCustomHandler(nullptr);
  KACustomHandlerManager::willDisplayReviewPrompt([&shown] { ++shown; });
  EXPECT_EQ(shown, 2);
}

}  // namespace
