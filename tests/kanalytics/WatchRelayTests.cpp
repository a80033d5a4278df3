/*
 * Tests the relay between the watch session and the host app. A proxy takes the place of the
 * host's session delegate, keeps that delegate behind it, handles user info marked with the sender
 * "statly" and passes the rest on. Settings that arrive this way are applied to the SDK, and those
 * that change something are echoed back as outgoing user info. The fixture prepares the shared
 * session and loads the hook, after which each test sets a delegate and waits until the proxy has
 * taken over.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KAnalytics.h"
#include "KAnalytics/common/WCSessionSwizzlerDelegate.h"
#include "KAnalytics/common/WCSessionTrackable.h"
#include "platform/watch/WatchSession.h"
#include "tests/kanalytics/AnalyticsFixture.h"

namespace {

using kanalytics::KAnalytics;
using kanalytics::WCSessionSwizzlerDelegate;
using platform::watch::ActivationState;
using platform::watch::WatchSession;
using platform::watch::WatchSessionDelegate;

// The host app's own delegate: notes each call it hears.
class HostDelegate : public WatchSessionDelegate {
 public:
  void sessionReachabilityDidChange(WatchSession&) override { note("reachability"); }
  void activationDidComplete(WatchSession&, ActivationState, const std::optional<platform::Error>&) override {
    note("activation");
  }
  void didReceiveMessage(WatchSession&, const nlohmann::json&) override { note("message"); }
  void didReceiveMessage(WatchSession&, const nlohmann::json&, const ReplyHandler&) override {
    note("message with reply");
  }
  void didReceiveMessageData(WatchSession&, const platform::Data&) override { note("data"); }
  void didReceiveMessageData(WatchSession&, const platform::Data&, const DataReplyHandler&) override {
    note("data with reply");
  }
  void didReceiveApplicationContext(WatchSession&, const nlohmann::json&) override { note("context"); }
  void didFinishUserInfoTransfer(WatchSession&, const platform::watch::UserInfoTransfer&,
                                 const std::optional<platform::Error>&) override {
    note("transfer finished");
  }
  void didReceiveUserInfo(WatchSession&, const nlohmann::json& userInfo) override {
    // The payload becomes part of the note, so a test can tell which of several user info messages
    // came through.
    note("user info " + userInfo.dump());
  }
  void didFinishFileTransfer(WatchSession&, const std::filesystem::path&, const std::optional<platform::Error>&) override {
    note("file transfer finished");
  }
  void didReceiveFile(WatchSession&, const std::filesystem::path&) override { note("file"); }
  void sessionDidBecomeInactive(WatchSession&) override { note("inactive"); }
  void sessionDidDeactivate(WatchSession&) override { note("deactivated"); }
  void sessionWatchStateDidChange(WatchSession&) override { note("watch state"); }

  // Returns a copy made under the lock, so a test can poll while another thread may still be
  // adding notes.
  std::vector<std::string> heard() {
    std::lock_guard lock(mutex_);
    return heard_;
  }

 private:
  void note(std::string call) {
    std::lock_guard lock(mutex_);
    heard_.push_back(std::move(call));
  }

  std::mutex mutex_;
  std::vector<std::string> heard_;
};

class WatchRelayTest : public kanalyticstest::AnalyticsFixture {
 protected:
  // The default session is shared, so state from an earlier test is cleared first. Support and
  // activation are set before load runs, so the hook finds a session in that state.
  WatchRelayTest() {
    WatchSession::reset();
    WatchSession::setSupported(true);
    session.setActivationState(ActivationState::activated);
    kanalytics::WCSessionTrackable::load();
  }
  // Work still under way may use the shared session, so it has to finish before the session is
  // reset.
  ~WatchRelayTest() override {
    waitUntilIdle();
    WatchSession::reset();
  }

  // Sends a message of the SDK from the watch, and waits until the phone has applied it.
  void receive(nlohmann::json settings, const std::function<bool()>& applied) {
    // The sender mark makes the proxy treat the message as the SDK's own. With another sender, or
    // none, it would go to the host's delegate instead.
    settings["a_sender"] = "statly";
    session.receiveUserInfo(std::move(settings));
    // gtest's fatal assertions return from the enclosing function, so this helper has to stay
    // void.
    ASSERT_TRUE(pumpUntil(applied));
    // An echo may be queued behind the applied setting, so the main queue is drained before the
    // caller looks at the outgoing messages.
    drainMain();
  }
  // Messages handed out once do not come again, so each call gives what was queued since the last.
  // The tests rely on this when they compare whole lists.
  std::vector<nlohmann::json> echoed() { return session.deliverUserInfo(); }
  // The JSON library reads a list of pairs that each start with a string as an object, so this is
  // one object with two keys and not an array of arrays.
  static nlohmann::json statly(const char* key, nlohmann::json value) {
    return {{"a_sender", "statly"}, {key, std::move(value)}};
  }

  WatchSession& session = WatchSession::defaultSession();
  const std::shared_ptr<WCSessionSwizzlerDelegate>& proxy = WCSessionSwizzlerDelegate::getInstance();
};

TEST_F(WatchRelayTest, TheProxyStandsInFrontOfTheHostsDelegateAndPassesOnWhatIsNotTheSdks) {
  const auto host = std::make_shared<HostDelegate>();
  session.setDelegate(host);
  // The proxy need not be in place when setDelegate returns, so the test waits before it delivers
  // anything.
  ASSERT_TRUE(pumpUntil([&] { return session.delegate() == proxy; }));
  EXPECT_EQ(proxy->sessionDelegate(), host);

  using Call = std::function<void(WatchSessionDelegate&, WatchSession&)>;
  // Sixteen calls, three of which are user info: one from another sender, one from the SDK and one
  // that names no sender.
  const std::vector<Call> calls = {
      [](auto& d, auto& s) { d.sessionReachabilityDidChange(s); },
      [](auto& d, auto& s) { d.activationDidComplete(s, ActivationState::inactive, std::nullopt); },
      [](auto& d, auto& s) { d.didReceiveMessage(s, nlohmann::json::object()); },
      [](auto& d, auto& s) { d.didReceiveMessage(s, nlohmann::json::object(), [](const nlohmann::json&) {}); },
      [](auto& d, auto& s) { d.didReceiveMessageData(s, platform::Data{}); },
      [](auto& d, auto& s) { d.didReceiveMessageData(s, platform::Data{}, [](const platform::Data&) {}); },
      [](auto& d, auto& s) { d.didReceiveApplicationContext(s, nlohmann::json::object()); },
      [](auto& d, auto& s) { d.didFinishUserInfoTransfer(s, platform::watch::UserInfoTransfer({}), std::nullopt); },
      [](auto& d, auto& s) { d.didReceiveUserInfo(s, {{"a_sender", "watchface"}}); },
      [](auto& d, auto& s) { d.didReceiveUserInfo(s, {{"a_sender", "statly"}, {"a_tracking_status", true}}); },
      [](auto& d, auto& s) { d.didReceiveUserInfo(s, nlohmann::json::object()); },
      [](auto& d, auto& s) { d.didFinishFileTransfer(s, "/tmp/face.png", std::nullopt); },
      [](auto& d, auto& s) { d.didReceiveFile(s, "/tmp/face.png"); },
      [](auto& d, auto& s) { d.sessionDidBecomeInactive(s); },
      [](auto& d, auto& s) { d.sessionDidDeactivate(s); },
      [](auto& d, auto& s) { d.sessionWatchStateDidChange(s); },
  };
  for (const auto& call : calls) session.deliver(call);
  // Fifteen notes for sixteen calls, in the order of delivery. The user info from "statly" is
  // missing because the proxy keeps it, while the empty one is passed on.
  const std::vector<std::string> expected = {"reachability", "activation", "message", "message with reply", "data",
                                             "data with reply", "context", "transfer finished",
                                             R"(user info {"a_sender":"watchface"})", "user info {}",
                                             "file transfer finished", "file", "inactive", "deactivated",
                                             "watch state"};
  ASSERT_TRUE(pumpUntil([&] { return host->heard().size() == expected.size(); }));
  EXPECT_EQ(host->heard(), expected);

  // A host delegate that answers nothing hears nothing, and nothing fails.
  const auto silent = std::make_shared<WatchSessionDelegate>();
  session.setDelegate(silent);
  // The proxy already stood in front of the first delegate, so checking the session alone would
  // not show that the new host delegate is now the one behind it.
  ASSERT_TRUE(pumpUntil([&] { return session.delegate() == proxy && proxy->sessionDelegate() == silent; }));
  for (const auto& call : calls) session.deliver(call);
}

TEST_F(WatchRelayTest, SettingsFromTheWatchApplyAndEchoOnlyWhenTheyChangeSomething) {
  session.setDelegate(std::make_shared<HostDelegate>());
  ASSERT_TRUE(pumpUntil([&] { return session.delegate() == proxy; }));
  ASSERT_TRUE(KAnalytics::trackingStatus());

  // Tracking was already on, so the SDK's status cannot show that the message arrived. The wait
  // therefore watches the value the proxy holds.
  receive({{"a_tracking_status", true}}, [&] { return proxy->trackingStatus(); });
  EXPECT_TRUE(echoed().empty());
  receive({{"a_tracking_status", false}}, [] { return !KAnalytics::trackingStatus(); });
  // Going from true to false is a real change, so it is echoed once under the same key.
  EXPECT_EQ(echoed(), std::vector<nlohmann::json>{statly("a_tracking_status", false)});

  // Both crash switches: the second compares against what the first left.
  ASSERT_TRUE(KAnalytics::crashReportStatus());
  // The first switch turns crash reports off, and the second, compared with that false, turns them
  // on again. The status ends as it began, although two changes took place, so the wait is on the
  // proxy and the echoes are false and then true, both under a_crash_status.
  receive({{"a_crash_status", false}, {"a_always_send_crash_report_status", true}},
          [&] { return proxy->crashReportStatus(); });
  EXPECT_TRUE(KAnalytics::crashReportStatus());
  EXPECT_EQ(echoed(), (std::vector<nlohmann::json>{statly("a_crash_status", false), statly("a_crash_status", true)}));

  // The current user again is no change: applying and echoing it would bounce between the two.
  receive({{"a_current_user", "default"}}, [&] { return proxy->userID() == "default"; });
  EXPECT_TRUE(echoed().empty());
  receive({{"a_current_user", "ana@kelo"}}, [] { return kanalytics::KAPIIManager::getInstance().mam() == "ana@kelo"; });
  const auto messages = echoed();
  // A change of user may send other messages too, so the echo is looked for among them rather than
  // compared with the whole list.
  EXPECT_NE(std::ranges::find(messages, statly("a_current_user", "ana@kelo")), messages.end());
}

TEST_F(WatchRelayTest, OnlyAnActivatedSessionTellsWhetherTheWatchHasTheApp) {
  auto& engine = kanalytics::KAEngine::getInstance();
  const auto host = std::make_shared<HostDelegate>();
  session.setDelegate(host);
  ASSERT_TRUE(pumpUntil([&] { return session.delegate() == proxy; }));
  session.setWatchAppInstalled(true);
  session.completeActivation(ActivationState::inactive);
  // The host's note shows that the inactive activation has come through. Without this wait the
  // check for false below could pass merely because nothing had happened yet.
  ASSERT_TRUE(pumpUntil([&] { return host->heard().size() == 1; }));
  drainMain();
  EXPECT_FALSE(engine.isAppInstalledInWatch());
  // The installed flag is the same as before and only the activation state differs, so the state
  // alone decides whether the engine takes the flag over.
  session.completeActivation(ActivationState::activated);
  ASSERT_TRUE(pumpUntil([&] { return engine.isAppInstalledInWatch(); }));
}

}  // namespace
