#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

namespace platform::watch {

enum class ActivationState { notActivated, inactive, activated };

// One user-info dictionary on its way to the paired watch, until the watch takes it or the sender
// cancels it.
class UserInfoTransfer {
 public:
  explicit UserInfoTransfer(nlohmann::json userInfo) : userInfo_(std::move(userInfo)) {}

  const nlohmann::json& userInfo() const { return userInfo_; }
  void cancel();
  bool isCancelled() const;

 private:
  const nlohmann::json userInfo_;
  mutable std::mutex mutex_;
  bool cancelled_ = false;
};

// The phone's session with a paired watch. Tests and the device shell say whether the phone
// supports watches, whether the session is active and the watch app installed, and take what
// was sent as the watch would. Safe from any thread.
class WatchSession {
 public:
  static bool isSupported();
  static WatchSession& defaultSession();

  ActivationState activationState() const;
  bool isWatchAppInstalled() const;
  // Queued in order; a cancelled transfer leaves the queue.
  std::vector<std::shared_ptr<UserInfoTransfer>> outstandingUserInfoTransfers() const;
  std::shared_ptr<UserInfoTransfer> transferUserInfo(nlohmann::json userInfo);

  // The system's side.
  static void setSupported(bool supported);
  void setActivationState(ActivationState state);
  void setWatchAppInstalled(bool installed);
  // What the watch receives: the outstanding dictionaries, in order, which leave the queue.
  std::vector<nlohmann::json> deliverUserInfo();
  // Back to a phone without a paired watch.
  static void reset();

 private:
  mutable std::mutex mutex_;
  ActivationState state_ = ActivationState::notActivated;
  bool watchAppInstalled_ = false;
  std::vector<std::shared_ptr<UserInfoTransfer>> transfers_;
};

}  // namespace platform::watch
