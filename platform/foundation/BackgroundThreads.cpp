#include "platform/foundation/BackgroundThreads.h"

#include <mutex>
#include <utility>

namespace platform {
namespace {

struct Owner {
  std::string name;
  BackgroundThreads::Stop stop;
};

struct Owners {
  std::mutex mutex;
  std::vector<Owner> list;
};

// Never destroyed: an owner may register from a static object's construction and outlive others.
Owners& owners() {
  static auto* const owners = new Owners();
  return *owners;
}

}  // namespace

void BackgroundThreads::addOwner(std::string name, Stop stop) {
  std::lock_guard lock(owners().mutex);
  owners().list.push_back({std::move(name), std::move(stop)});
}

std::vector<std::string> BackgroundThreads::stopAll(std::chrono::steady_clock::time_point deadline) {
  std::vector<Owner> list;
  {
    std::lock_guard lock(owners().mutex);
    list = owners().list;
  }
  std::vector<std::string> busy;
  // Latest first: an owner may hand work to one that came before it (a transfer's end goes to a
  // queue), not the other way.
  for (auto owner = list.rbegin(); owner != list.rend(); ++owner) {
    if (!owner->stop(deadline)) busy.push_back(owner->name);
  }
  return busy;
}

}  // namespace platform
