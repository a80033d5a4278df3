/*
 * Gives an app a set of optional hooks for a watch session's events: activation, reachability,
 * incoming messages, contexts, user info and files, and the end of transfers. Each hook receives
 * the session itself, so one delegate can serve several sessions.
 */
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace platform::watch {

class WatchSession;
class UserInfoTransfer;
// An enum class declared without a base type is an int, so this is enough to pass it by value. Its
// definition has to keep that base.
enum class ActivationState;

// What the session tells its delegate, on the session's own background queue. Each entry does
// nothing unless the delegate overrides it.
class WatchSessionDelegate {
 public:
  using ReplyHandler = std::function<void(const nlohmann::json& reply)>;
  using DataReplyHandler = std::function<void(const Data& reply)>;

  virtual ~WatchSessionDelegate() = default;

  virtual void sessionReachabilityDidChange(WatchSession&) {}
  virtual void activationDidComplete(WatchSession&, ActivationState, const std::optional<Error>&) {}
  virtual void didReceiveMessage(WatchSession&, const nlohmann::json&) {}
  // Overriding one overload hides the other when called through the derived type. The handler
  // comes by reference, so an override that replies later must keep a copy.
  virtual void didReceiveMessage(WatchSession&, const nlohmann::json&, const ReplyHandler&) {}
  virtual void didReceiveMessageData(WatchSession&, const Data&) {}
  virtual void didReceiveMessageData(WatchSession&, const Data&, const DataReplyHandler&) {}
  virtual void didReceiveApplicationContext(WatchSession&, const nlohmann::json&) {}
  virtual void didFinishUserInfoTransfer(WatchSession&, const UserInfoTransfer&, const std::optional<Error>&) {}
  virtual void didReceiveUserInfo(WatchSession&, const nlohmann::json&) {}
  virtual void didFinishFileTransfer(WatchSession&, const std::filesystem::path&, const std::optional<Error>&) {}
  virtual void didReceiveFile(WatchSession&, const std::filesystem::path&) {}
  virtual void sessionDidBecomeInactive(WatchSession&) {}
  virtual void sessionDidDeactivate(WatchSession&) {}
  virtual void sessionWatchStateDidChange(WatchSession&) {}
};

}  // namespace platform::watch
