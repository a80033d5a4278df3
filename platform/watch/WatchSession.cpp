/*
 * Holds a phone's side of a watch session in memory and carries user info both ways. Outgoing
 * dictionaries wait in a list until deliverUserInfo takes them, and cancelled ones are left out.
 * Incoming events go through deliver, which runs them one after another on a serial queue made on
 * first use. The session's mutex guards its fields and is released before observers or the
 * delegate are called, so these may call back into the session; the support flag is a separate
 * atomic shared by the process.
 */
#include "platform/watch/WatchSession.h"

#include <algorithm>
#include <atomic>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/watch/WatchSessionDelegate.h"

namespace platform::watch {
namespace {

std::atomic<bool>& supported() {
  static std::atomic<bool> flag{false};
  return flag;
}

}  // namespace

void UserInfoTransfer::cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
}

bool UserInfoTransfer::isCancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

bool WatchSession::isSupported() { return supported(); }

void WatchSession::setSupported(bool value) { supported() = value; }

WatchSession& WatchSession::defaultSession() {
  static WatchSession session;
  return session;
}

ActivationState WatchSession::activationState() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void WatchSession::setActivationState(ActivationState state) {
  std::lock_guard lock(mutex_);
  state_ = state;
}

bool WatchSession::isWatchAppInstalled() const {
  std::lock_guard lock(mutex_);
  return watchAppInstalled_;
}

void WatchSession::setWatchAppInstalled(bool installed) {
  std::lock_guard lock(mutex_);
  watchAppInstalled_ = installed;
}

std::vector<std::shared_ptr<UserInfoTransfer>> WatchSession::outstandingUserInfoTransfers() const {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<UserInfoTransfer>> outstanding;
  // Cancelling only sets a flag on the transfer, which does not know its session, so cancelled
  // entries are filtered out here and erased when the next transfer is queued.
  std::ranges::copy_if(transfers_, std::back_inserter(outstanding),
                       [](const auto& transfer) { return !transfer->isCancelled(); });
  return outstanding;
}

std::shared_ptr<UserInfoTransfer> WatchSession::transferUserInfo(nlohmann::json userInfo) {
  auto transfer = std::make_shared<UserInfoTransfer>(std::move(userInfo));
  std::lock_guard lock(mutex_);
  std::erase_if(transfers_, [](const auto& queued) { return queued->isCancelled(); });
  transfers_.push_back(transfer);
  return transfer;
}

std::vector<nlohmann::json> WatchSession::deliverUserInfo() {
  std::vector<nlohmann::json> delivered;
  for (const auto& transfer : outstandingUserInfoTransfers()) delivered.push_back(transfer->userInfo());
  std::lock_guard lock(mutex_);
  transfers_.clear();
  return delivered;
}

std::shared_ptr<WatchSessionDelegate> WatchSession::delegate() const {
  std::lock_guard lock(mutex_);
  return delegate_.lock();
}

void WatchSession::setDelegate(const std::shared_ptr<WatchSessionDelegate>& delegate) {
  {
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
  }
  // Posted with the lock released: an observer on this thread that reads the session would
  // otherwise wait on a mutex its own thread holds.
  NotificationCenter::defaultCenter().post(kDelegateDidChangeNotification, this);
}

void WatchSession::deliver(std::function<void(WatchSessionDelegate&, WatchSession&)> call) {
  std::shared_ptr<DispatchQueue> queue;
  {
    std::lock_guard lock(mutex_);
    if (!delegateQueue_) delegateQueue_ = DispatchQueue::makeSerial("com.kelo.platform.watchsession");
    queue = delegateQueue_;
  }
  queue->async([this, call = std::move(call)] {
    // Looked up when the call runs, not when it is queued, so a delegate set in between gets it.
    // Without a delegate the call is dropped; the local pointer keeps the delegate alive until the
    // call returns.
    if (const auto current = delegate()) call(*current, *this);
  });
}

void WatchSession::receiveUserInfo(nlohmann::json userInfo) {
  deliver([userInfo = std::move(userInfo)](WatchSessionDelegate& delegate, WatchSession& session) {
    delegate.didReceiveUserInfo(session, userInfo);
  });
}

void WatchSession::completeActivation(ActivationState state) {
  // Set before the call is queued, so the delegate does not hear of an activation the session has
  // yet to record.
  setActivationState(state);
  deliver([state](WatchSessionDelegate& delegate, WatchSession& session) {
    delegate.activationDidComplete(session, state, std::nullopt);
  });
}

// The serial queue is kept, so calls already waiting on it still run, and reach a delegate only if
// a new one is set by then. Clearing the delegate here posts no notification, unlike setDelegate.
void WatchSession::reset() {
  setSupported(false);
  auto& session = defaultSession();
  std::lock_guard lock(session.mutex_);
  session.state_ = ActivationState::notActivated;
  session.watchAppInstalled_ = false;
  session.transfers_.clear();
  session.delegate_.reset();
}

}  // namespace platform::watch
