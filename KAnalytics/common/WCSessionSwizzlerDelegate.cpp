/*
 * Sits between the watch session and the host's delegate. User info marked with the SDK's sender
 * is taken out of the stream and applied on the main queue through applyMessage() and the update
 * methods; the other callbacks go to the host's delegate while it is alive. One mutex guards the
 * remembered values and the weak host pointer, and it is held only to copy them in or out, not
 * while the SDK, the session or the host is called.
 */
#include "KAnalytics/common/WCSessionSwizzlerDelegate.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/Logger/KLogExtension.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KAnalytics.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/watch/WatchSession.h"

namespace kanalytics {
namespace {

constexpr const char* kSenderKey = "a_sender";
constexpr const char* kSdkSender = "statly";

// Lenient about how a flag is sent: true, 1 and 0.5 give true, while 0, null and any text, even
// "true", give false.
bool truthOf(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0;
  return false;
}

}  // namespace

const std::shared_ptr<WCSessionSwizzlerDelegate>& WCSessionSwizzlerDelegate::getInstance() {
  // The static pointer keeps the proxy alive for the process, so queued work may capture a plain
  // `this`.
  static const auto proxy = std::make_shared<WCSessionSwizzlerDelegate>();
  return proxy;
}

// The argument must not be the proxy itself, or each forward would call itself without end;
// WCSessionTrackable checks this before it calls. A null delegate is accepted and leaves the proxy
// with no one to forward to.
void WCSessionSwizzlerDelegate::setSessionDelegate(
    const std::shared_ptr<platform::watch::WatchSessionDelegate>& delegate) {
  {
    // Stored before the proxy is installed, so a callback that arrives right after finds the host.
    // The lock ends first because the mutex is not recursive and sessionDelegate() takes it too.
    std::lock_guard lock(mutex_);
    sessionDelegate_ = delegate;
  }
  KLogExtensionInternal(__FILE__, __LINE__, __func__, "debug", "The delegate of the child was changed.");
  auto& session = platform::watch::WatchSession::defaultSession();
  if (session.delegate() != getInstance()) session.setDelegate(getInstance());
}

std::shared_ptr<platform::watch::WatchSessionDelegate> WCSessionSwizzlerDelegate::sessionDelegate() const {
  std::lock_guard lock(mutex_);
  // The caller gets a strong pointer, which keeps the host's delegate alive for the length of the
  // forwarded call, or null once it is gone.
  return sessionDelegate_.lock();
}

// Requires an object whose sender entry equals the SDK's name; a missing or non-text sender makes
// it the host's message.
bool WCSessionSwizzlerDelegate::isMessageFromStatly(const nlohmann::json& userInfo) {
  const auto sender = userInfo.is_object() ? userInfo.find(kSenderKey) : userInfo.end();
  return userInfo.is_object() && sender != userInfo.end() && *sender == kSdkSender;
}

void WCSessionSwizzlerDelegate::applyMessage(const nlohmann::json& userInfo) {
  // An absent key leaves its setting alone, unlike a key sent as null, which truthOf() reads as
  // off.
  const std::pair<const char*, void (WCSessionSwizzlerDelegate::*)(bool)> switches[] = {
      {"a_tracking_status", &WCSessionSwizzlerDelegate::updateUserTrackingStatus},
      {"a_crash_status", &WCSessionSwizzlerDelegate::updateUserCrashStatus},
      {"a_include_userid", &WCSessionSwizzlerDelegate::updateUserPrivacyStatus},
  };
  for (const auto& [key, update] : switches) {
    if (const auto value = userInfo.find(key); value != userInfo.end()) (this->*update)(truthOf(*value));
  }
  if (const auto user = userInfo.find("a_current_user"); user != userInfo.end() && user->is_string())
    updateCurrentUser(*user);
  // Comes last and writes the same crashReportStatus_ as "a_crash_status": a message with that key
  // true and this one false ends with false.
  if (const auto value = userInfo.find("a_always_send_crash_report_status"); value != userInfo.end())
    updateMobileUserCrashStatus(truthOf(*value));
}

void WCSessionSwizzlerDelegate::updateUserTrackingStatus(bool status) {
  KLogExtensionInternal(__FILE__, __LINE__, __func__, "debug", "updateUserTrackingStatus " + std::to_string(status));
  {
    std::lock_guard lock(mutex_);
    trackingStatus_ = status;
  }
  // Compared with the SDK's live setting, not with trackingStatus_, which was just overwritten and
  // would always match. The update methods below follow the same pattern.
  if (KAnalytics::trackingStatus() != status) KAnalytics::enableTracking(status);
}

void WCSessionSwizzlerDelegate::updateUserCrashStatus(bool status) {
  {
    std::lock_guard lock(mutex_);
    crashReportStatus_ = status;
  }
  if (KAnalytics::crashReportStatus() != status) KAnalytics::setCrashReportStatus(status);
}

void WCSessionSwizzlerDelegate::updateUserPrivacyStatus(bool status) {
  {
    std::lock_guard lock(mutex_);
    privacyStatus_ = status;
  }
  if (KAnalytics::pIITrackingStatus() != status) KAnalytics::trackWithPII(status);
}

// Only another user: the same one, applied and echoed, would bounce between phone and watch.
void WCSessionSwizzlerDelegate::updateCurrentUser(const std::string& userID) {
  {
    std::lock_guard lock(mutex_);
    userID_ = userID;
  }
  // userID_ already holds the new value here, so the comparison has to ask KAPIIManager for the
  // user in force.
  if (KAPIIManager::getInstance().mam() != userID) KAEngine::getInstance().setCurrentUser(userID);
}

// Differs from updateUserCrashStatus() in its route: the change goes to the engine directly
// instead of through KAnalytics. The remembered field is the same.
void WCSessionSwizzlerDelegate::updateMobileUserCrashStatus(bool status) {
  {
    std::lock_guard lock(mutex_);
    crashReportStatus_ = status;
  }
  if (KAnalytics::crashReportStatus() != status) KAEngine::getInstance().setCrashReportStatus(status);
}

bool WCSessionSwizzlerDelegate::trackingStatus() const {
  std::lock_guard lock(mutex_);
  return trackingStatus_;
}

bool WCSessionSwizzlerDelegate::crashReportStatus() const {
  std::lock_guard lock(mutex_);
  return crashReportStatus_;
}

bool WCSessionSwizzlerDelegate::privacyStatus() const {
  std::lock_guard lock(mutex_);
  return privacyStatus_;
}

std::string WCSessionSwizzlerDelegate::userID() const {
  std::lock_guard lock(mutex_);
  return userID_;
}

// Clears the proxy's own memory only; the session's delegate and the settings already applied to
// the SDK stay as they are.
void WCSessionSwizzlerDelegate::reset() {
  std::lock_guard lock(mutex_);
  trackingStatus_ = crashReportStatus_ = privacyStatus_ = false;
  sessionDelegate_.reset();
  userID_.clear();
}

// Forwarding. The SDK's own user info and the activation's outcome are the only calls it reads.

void WCSessionSwizzlerDelegate::activationDidComplete(WatchSession& session, platform::watch::ActivationState state,
                                                      const std::optional<Error>& error) {
  if (state == platform::watch::ActivationState::activated) {
    // Read here, and only the flag is captured, so the queued block does not depend on the session
    // reference. In states other than activated the engine's flag is left unchanged.
    const bool installed = session.isWatchAppInstalled();
    platform::DispatchQueue::main()->async(
        [installed] { KAEngine::getInstance().setIsAppInstalledInWatch(installed); });
  }
  // The host hears of each outcome, failed ones included, without waiting for the block queued
  // above.
  if (const auto host = sessionDelegate()) host->activationDidComplete(session, state, error);
}

void WCSessionSwizzlerDelegate::didReceiveUserInfo(WatchSession& session, const nlohmann::json& userInfo) {
  if (isMessageFromStatly(userInfo)) {
    // Captured by value, since the reference may no longer be valid when the main queue gets to
    // the block. The return keeps SDK messages from the host.
    platform::DispatchQueue::main()->async([this, userInfo] { applyMessage(userInfo); });
    return;
  }
  if (const auto host = sessionDelegate()) host->didReceiveUserInfo(session, userInfo);
}

void WCSessionSwizzlerDelegate::sessionReachabilityDidChange(WatchSession& session) {
  if (const auto host = sessionDelegate()) host->sessionReachabilityDidChange(session);
}

void WCSessionSwizzlerDelegate::didReceiveMessage(WatchSession& session, const nlohmann::json& message) {
  if (const auto host = sessionDelegate()) host->didReceiveMessage(session, message);
}

// The reply handler is handed on untouched: answering is up to the host, and the proxy does not
// call it.
void WCSessionSwizzlerDelegate::didReceiveMessage(WatchSession& session, const nlohmann::json& message,
                                                  const ReplyHandler& reply) {
  if (const auto host = sessionDelegate()) host->didReceiveMessage(session, message, reply);
}

void WCSessionSwizzlerDelegate::didReceiveMessageData(WatchSession& session, const Data& data) {
  if (const auto host = sessionDelegate()) host->didReceiveMessageData(session, data);
}

void WCSessionSwizzlerDelegate::didReceiveMessageData(WatchSession& session, const Data& data,
                                                      const DataReplyHandler& reply) {
  if (const auto host = sessionDelegate()) host->didReceiveMessageData(session, data, reply);
}

// Not searched for SDK settings: a context with the same keys goes straight to the host.
void WCSessionSwizzlerDelegate::didReceiveApplicationContext(WatchSession& session, const nlohmann::json& context) {
  if (const auto host = sessionDelegate()) host->didReceiveApplicationContext(session, context);
}

void WCSessionSwizzlerDelegate::didFinishUserInfoTransfer(WatchSession& session,
                                                          const platform::watch::UserInfoTransfer& transfer,
                                                          const std::optional<Error>& error) {
  if (const auto host = sessionDelegate()) host->didFinishUserInfoTransfer(session, transfer, error);
}

void WCSessionSwizzlerDelegate::didFinishFileTransfer(WatchSession& session, const std::filesystem::path& file,
                                                      const std::optional<Error>& error) {
  if (const auto host = sessionDelegate()) host->didFinishFileTransfer(session, file, error);
}

void WCSessionSwizzlerDelegate::didReceiveFile(WatchSession& session, const std::filesystem::path& file) {
  if (const auto host = sessionDelegate()) host->didReceiveFile(session, file);
}

void WCSessionSwizzlerDelegate::sessionDidBecomeInactive(WatchSession& session) {
  if (const auto host = sessionDelegate()) host->sessionDidBecomeInactive(session);
}

void WCSessionSwizzlerDelegate::sessionDidDeactivate(WatchSession& session) {
  if (const auto host = sessionDelegate()) host->sessionDidDeactivate(session);
}

void WCSessionSwizzlerDelegate::sessionWatchStateDidChange(WatchSession& session) {
  if (const auto host = sessionDelegate()) host->sessionWatchStateDidChange(session);
}

}  // namespace kanalytics
