#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

namespace platform {
class DispatchQueue;
}

namespace platform::watch {

class WatchSessionDelegate;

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
// supports watches, whether the session is active and the watch app installed, take what was
// sent as the watch would and send what the watch sends. The delegate is held weakly; setting it
// posts kDelegateDidChangeNotification (object: the session) on the setter's thread, and the
// delegate hears the session on the session's own background queue. Safe from any thread.
class WatchSession {
 public:
  static constexpr const char* kDelegateDidChangeNotification = "WatchSessionDelegateDidChangeNotification";

  static bool isSupported();
  static WatchSession& defaultSession();

  ActivationState activationState() const;
  bool isWatchAppInstalled() const;
  // Queued in order; a cancelled transfer leaves the queue.
  std::vector<std::shared_ptr<UserInfoTransfer>> outstandingUserInfoTransfers() const;
  std::shared_ptr<UserInfoTransfer> transferUserInfo(nlohmann::json userInfo);
  std::shared_ptr<WatchSessionDelegate> delegate() const;
  void setDelegate(const std::shared_ptr<WatchSessionDelegate>& delegate);

  // The system's side.
  static void setSupported(bool supported);
  void setActivationState(ActivationState state);
  void setWatchAppInstalled(bool installed);
  // What the watch receives: the outstanding dictionaries, in order, which leave the queue.
  std::vector<nlohmann::json> deliverUserInfo();
  // What the watch sends: `call` runs with the delegate of that moment on the session's queue.
  void deliver(std::function<void(WatchSessionDelegate& delegate, WatchSession& session)> call);
  void receiveUserInfo(nlohmann::json userInfo);
  // The activation ends in `state`, which the delegate then hears.
  void completeActivation(ActivationState state);
  // Back to a phone without a paired watch and without a delegate; observers of the delegate,
  // which belong to the code loaded in the process, stay.
  static void reset();

 private:
  mutable std::mutex mutex_;
  ActivationState state_ = ActivationState::notActivated;
  bool watchAppInstalled_ = false;
  std::vector<std::shared_ptr<UserInfoTransfer>> transfers_;
  std::weak_ptr<WatchSessionDelegate> delegate_;
  std::shared_ptr<DispatchQueue> delegateQueue_;
};

}  // namespace platform::watch
