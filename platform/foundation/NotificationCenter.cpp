/*
 * Delivers named notifications to registered blocks, synchronously on the posting thread and in
 * order of registration. A post collects the matching observers under the registry's lock,
 * releases it, then calls their blocks, so a block may itself post, register or end an
 * observation. The token's closure and reset() take observers out and clear their active flag,
 * which a post already under way checks before each call.
 */
#include "platform/foundation/NotificationCenter.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct Observer {
  Observer(std::string name, const void* object, NotificationCenter::Block block)
      : name(std::move(name)), object(object), block(std::move(block)) {}

  bool observes(const Notification& notification) const {
    // A null object here accepts every sender, but an observer of one sender misses a post whose
    // sender is null.
    return name == notification.name && (object == nullptr || object == notification.object);
  }

  const std::string name;
  const void* const object;
  const NotificationCenter::Block block;
  // Cleared when the observation ends; a post checks it right before calling the block.
  std::atomic<bool> active{true};
};

}  // namespace

struct NotificationCenter::Registry {
  std::mutex mutex;
  std::uint64_t nextId = 1;
  // In order of registration.
  std::vector<std::pair<std::uint64_t, std::shared_ptr<Observer>>> observers;

  void remove(std::uint64_t id) {
    std::shared_ptr<Observer> removed;
    {
      std::lock_guard lock(mutex);
      for (auto entry = observers.begin(); entry != observers.end(); ++entry) {
        if (entry->first != id) continue;
        // Moved out first because destroying a block runs its captures' destructors, and one that
        // came back to this registry would block on the held mutex.
        removed = std::move(entry->second);
        removed->active = false;
        observers.erase(entry);
        break;
      }
    }
    // The block, and whatever it captured, is released here, outside the lock.
  }
};

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

NotificationCenter& NotificationCenter::phoneWide() {
  static NotificationCenter center;
  return center;
}

NotificationCenter::NotificationCenter() : registry_(std::make_shared<Registry>()) {}

NotificationCenter::~NotificationCenter() { reset(); }

NotificationToken NotificationCenter::addObserver(std::string name, const void* object, Block block) {
  if (!block) return NotificationToken();
  auto observer = std::make_shared<Observer>(std::move(name), object, std::move(block));
  std::uint64_t id = 0;
  {
    std::lock_guard lock(registry_->mutex);
    // Ids are not reused, even after reset(), so an old token cannot remove a later observer.
    id = registry_->nextId++;
    registry_->observers.emplace_back(id, std::move(observer));
  }
  // The token must not keep the centre's registry alive, nor fail once the centre is gone.
  return NotificationToken([weakRegistry = std::weak_ptr<Registry>(registry_), id] {
    if (auto registry = weakRegistry.lock()) registry->remove(id);
  });
}

std::size_t NotificationCenter::post(const std::string& name, const void* object) {
  return deliver(Notification{name, object, std::make_shared<const nlohmann::json>()});
}

std::size_t NotificationCenter::post(const std::string& name, const void* object,
                                     const nlohmann::json& userInfo) {
  return deliver(Notification{name, object, std::make_shared<const nlohmann::json>(userInfo)});
}

std::size_t NotificationCenter::deliver(const Notification& notification) {
  std::vector<std::shared_ptr<Observer>> reached;
  {
    std::lock_guard lock(registry_->mutex);
    for (const auto& [id, observer] : registry_->observers) {
      if (observer->observes(notification)) reached.push_back(observer);
    }
  }
  std::size_t called = 0;
  for (const auto& observer : reached) {
    // If the first of two matching blocks ends the second's observation, the second is skipped and
    // the post returns 1. A call that has already begun on another thread is not waited for.
    if (!observer->active) continue;
    observer->block(notification);
    ++called;
  }
  return called;
}

void NotificationCenter::reset() {
  std::vector<std::pair<std::uint64_t, std::shared_ptr<Observer>>> removed;
  {
    std::lock_guard lock(registry_->mutex);
    // Swapping lets the removed list be destroyed after the lock is released, as in remove().
    removed.swap(registry_->observers);
    for (const auto& [id, observer] : removed) observer->active = false;
  }
}

}  // namespace platform
