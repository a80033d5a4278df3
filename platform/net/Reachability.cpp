/*
 * Keeps one route for the whole process and the list of monitors to tell about it, both behind one
 * mutex. setRoute stores the new route and then posts a notification for each running monitor. The
 * list holds weak pointers, so being listed does not keep a monitor alive.
 */
#include "platform/net/Reachability.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/foundation/NotificationCenter.h"

namespace platform::net {
namespace {

struct Route {
  Reachability::Status status = Reachability::Status::viaWiFi;
  bool connectionRequired = false;
  std::vector<std::weak_ptr<Reachability>> notifying;
};

std::mutex& routeMutex() {
  static std::mutex mutex;
  return mutex;
}

Route& route() {
  static Route shared;
  return shared;
}

}  // namespace

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() {
  // make_shared cannot reach the private constructor. The shared owner is needed for
  // weak_from_this in startNotifier.
  return std::shared_ptr<Reachability>(new Reachability());
}

bool Reachability::startNotifier() {
  std::lock_guard lock(routeMutex());
  auto& notifying = route().notifying;
  // Taking this monitor out first keeps a second start from listing, and so notifying, it twice.
  std::erase_if(notifying, [this](const auto& monitor) { return monitor.expired() || monitor.lock().get() == this; });
  notifying.push_back(weak_from_this());
  return true;
}

void Reachability::stopNotifier() {
  std::lock_guard lock(routeMutex());
  std::erase_if(route().notifying,
                [this](const auto& monitor) { return monitor.expired() || monitor.lock().get() == this; });
}

Reachability::Status Reachability::currentReachabilityStatus() const {
  std::lock_guard lock(routeMutex());
  return route().status;
}

bool Reachability::connectionRequired() const {
  std::lock_guard lock(routeMutex());
  return route().connectionRequired;
}

void Reachability::setRoute(Status status, bool connectionRequired) {
  std::vector<std::shared_ptr<Reachability>> monitors;
  {
    std::lock_guard lock(routeMutex());
    route().status = status;
    route().connectionRequired = connectionRequired;
    for (const auto& monitor : route().notifying) {
      if (auto running = monitor.lock()) monitors.push_back(std::move(running));
    }
  }
  // Posted with the mutex released: it is not recursive, so a handler on this thread that asks for
  // the status would otherwise deadlock. The strong pointers keep the monitors alive meanwhile.
  for (const auto& monitor : monitors) NotificationCenter::defaultCenter().post(kChangedNotification, monitor.get());
}

void Reachability::reset() {
  std::lock_guard lock(routeMutex());
  route() = Route{};
}

}  // namespace platform::net
