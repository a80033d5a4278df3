#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/watch/WatchSessionDelegate.h"

namespace kanalytics {

// The SDK's proxy in front of the host's watch-session delegate: it applies the SDK's own
// consent messages from the watch (on the main queue) and passes everything else on to the
// host's delegate, held weakly. The received values are kept only to compare, so that an
// unchanged value is neither applied nor echoed back to the watch.
class WCSessionSwizzlerDelegate : public platform::watch::WatchSessionDelegate {
 public:
  static const std::shared_ptr<WCSessionSwizzlerDelegate>& getInstance();

  // Keeps the host's delegate and puts the proxy in front of it.
  void setSessionDelegate(const std::shared_ptr<platform::watch::WatchSessionDelegate>& delegate);
  std::shared_ptr<platform::watch::WatchSessionDelegate> sessionDelegate() const;
  static bool isMessageFromStatly(const nlohmann::json& userInfo);

  // One received setting each, on the main thread.
  void updateUserTrackingStatus(bool status);
  void updateUserCrashStatus(bool status);
  void updateUserPrivacyStatus(bool status);
  void updateCurrentUser(const std::string& userID);
  void updateMobileUserCrashStatus(bool status);

  bool trackingStatus() const;
  bool crashReportStatus() const;
  bool privacyStatus() const;
  std::string userID() const;

  using WatchSession = platform::watch::WatchSession;
  using Data = platform::Data;
  using Error = platform::Error;
  void sessionReachabilityDidChange(WatchSession& session) override;
  void activationDidComplete(WatchSession& session, platform::watch::ActivationState state,
                             const std::optional<Error>& error) override;
  void didReceiveMessage(WatchSession& session, const nlohmann::json& message) override;
  void didReceiveMessage(WatchSession& session, const nlohmann::json& message, const ReplyHandler& reply) override;
  void didReceiveMessageData(WatchSession& session, const Data& data) override;
  void didReceiveMessageData(WatchSession& session, const Data& data, const DataReplyHandler& reply) override;
  void didReceiveApplicationContext(WatchSession& session, const nlohmann::json& context) override;
  void didFinishUserInfoTransfer(WatchSession& session, const platform::watch::UserInfoTransfer& transfer,
                                 const std::optional<Error>& error) override;
  void didReceiveUserInfo(WatchSession& session, const nlohmann::json& userInfo) override;
  void didFinishFileTransfer(WatchSession& session, const std::filesystem::path& file,
                             const std::optional<Error>& error) override;
  void didReceiveFile(WatchSession& session, const std::filesystem::path& file) override;
  void sessionDidBecomeInactive(WatchSession& session) override;
  void sessionDidDeactivate(WatchSession& session) override;
  void sessionWatchStateDidChange(WatchSession& session) override;

  // Forgets what was received and the host's delegate, for a new process in tests.
  void reset();

 private:
  // Applies the message's settings in their fixed order.
  void applyMessage(const nlohmann::json& userInfo);

  mutable std::mutex mutex_;
  bool trackingStatus_ = false;
  bool crashReportStatus_ = false;
  bool privacyStatus_ = false;
  std::weak_ptr<platform::watch::WatchSessionDelegate> sessionDelegate_;
  std::string userID_;
};

}  // namespace kanalytics
