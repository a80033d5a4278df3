#pragma once

#include <memory>

namespace platform::net {

// Watches the route to the internet. The system side (tests, the device shell) sets the route;
// every monitor whose notifier runs then posts kChangedNotification with itself as the object, on
// the thread that set the route.
class Reachability : public std::enable_shared_from_this<Reachability> {
 public:
  static constexpr const char* kChangedNotification = "ReachabilityChangedNotification";
  enum class Status { notReachable = 0, viaWiFi = 1, viaWWAN = 2 };

  static std::shared_ptr<Reachability> reachabilityForInternetConnection();

  bool startNotifier();
  void stopNotifier();
  Status currentReachabilityStatus() const;
  // Whether a connection must be set up before the route can be used.
  bool connectionRequired() const;

  // The system's side.
  static void setRoute(Status status, bool connectionRequired = false);
  // Back to a Wi-Fi route needing nothing, with no notifier running.
  static void reset();

 private:
  Reachability() = default;
};

}  // namespace platform::net
