/*
 * Checks the watch session's outgoing transfers of user info and its incoming calls to a delegate.
 * The transfer test acts on the session and reads the result at once; the delegate test hands the
 * session work and pumps until a flag set by the delegate shows that the calls have arrived. Both
 * fixtures share the one default session, so they reset it before and after a test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/watch/WatchSession.h"
#include "platform/watch/WatchSessionDelegate.h"
#include "tests/support/PlatformFixture.h"

namespace {

using platform::watch::ActivationState;
using platform::watch::WatchSession;

class WatchSessionTest : public ::testing::Test {
 protected:
  WatchSessionTest() { WatchSession::reset(); }
  ~WatchSessionTest() override { WatchSession::reset(); }

  // Bound before the constructor body calls reset(), so the tests rely on reset() clearing this
  // same object, not replacing it.
  WatchSession& session = WatchSession::defaultSession();
};

TEST_F(WatchSessionTest, TransfersWaitInOrderUntilTheWatchTakesThemAndCancelledOnesLeave) {
  EXPECT_FALSE(WatchSession::isSupported());
  EXPECT_EQ(session.activationState(), ActivationState::notActivated);
  WatchSession::setSupported(true);
  session.setActivationState(ActivationState::activated);

  const auto first = session.transferUserInfo({{"n", 1}});
  session.transferUserInfo({{"n", 2}});
  first->cancel();
  session.transferUserInfo({{"n", 3}});
  ASSERT_EQ(session.outstandingUserInfoTransfers().size(), 2u);
  EXPECT_EQ(session.outstandingUserInfoTransfers()[0]->userInfo(), (nlohmann::json{{"n", 2}}));
  // Of 1, 2 and 3 the first was cancelled, so delivery hands over 2 and then 3 and leaves nothing
  // outstanding.
  EXPECT_EQ(session.deliverUserInfo(), (std::vector<nlohmann::json>{{{"n", 2}}, {{"n", 3}}}));
  EXPECT_TRUE(session.outstandingUserInfoTransfers().empty());
}

// Notes what it heard, and on which thread.
class NotingDelegate : public platform::watch::WatchSessionDelegate {
 public:
  void didReceiveUserInfo(WatchSession&, const nlohmann::json& userInfo) override {
    std::lock_guard lock(mutex);
    heard.push_back(userInfo);
    // Stays true once a single call has come on the main thread.
    onMain = onMain || platform::DispatchQueue::isMainThread();
  }
  void activationDidComplete(WatchSession&, ActivationState state, const std::optional<platform::Error>&) override {
    activated = state == ActivationState::activated;
  }
  std::vector<nlohmann::json> heardSoFar() {
    std::lock_guard lock(mutex);
    return heard;
  }

  std::mutex mutex;
  std::vector<nlohmann::json> heard;
  bool onMain = false;
  // Atomic because the test polls it without taking the mutex.
  std::atomic<bool> activated{false};
};

class WatchSessionDelegateTest : public testsupport::PlatformFixture {
 protected:
  WatchSessionDelegateTest() { WatchSession::reset(); }
  ~WatchSessionDelegateTest() override {
    // Lets calls still under way finish before the session is cleared beneath them.
    waitUntilIdle();
    WatchSession::reset();
  }

  WatchSession& session = WatchSession::defaultSession();
};

TEST_F(WatchSessionDelegateTest, TheDelegateIsHeldWeaklyAnnouncedAndHearsTheWatchOffMain) {
  int changes = 0;
  const auto observation = platform::NotificationCenter::defaultCenter().addObserver(
      WatchSession::kDelegateDidChangeNotification, &session, [&](const platform::Notification&) { ++changes; });
  auto delegate = std::make_shared<NotingDelegate>();
  session.setDelegate(delegate);
  // Read without pumping, so the notification has to be posted inside setDelegate().
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(session.delegate(), delegate);

  session.receiveUserInfo({{"n", 1}});
  // Sent after the user info, so that waiting for the activation flag also covers the earlier
  // call; the test relies on that order.
  session.completeActivation(ActivationState::activated);
  ASSERT_TRUE(pumpUntil([&] { return delegate->activated.load(); }));
  EXPECT_EQ(delegate->heardSoFar(), (std::vector<nlohmann::json>{{{"n", 1}}}));
  EXPECT_FALSE(delegate->onMain);
  EXPECT_EQ(session.activationState(), ActivationState::activated);

  delegate.reset();
  EXPECT_EQ(session.delegate(), nullptr);
  session.receiveUserInfo({{"n", 2}});  // nobody to hear it, and no failure
}

}  // namespace
