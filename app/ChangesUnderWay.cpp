/*
 * Lets one change per key run at a time and ties overlays and waiting callbacks to its end. The
 * map holds changes weakly, so whoever started a change keeps it alive; dropping it and calling
 * end() take the same path. That path empties the change's lists, frees the key, takes the
 * overlays away and queues the callbacks. The map and each change have their own guard, and
 * changes found under the map's guard are acted on after it is let go.
 */
#include "app/ChangesUnderWay.h"

#include <algorithm>
#include <utility>

#include "app/MultiUserUtil/PVUserHandler.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/View.h"

namespace keyvant {

ChangesUnderWay::Change::~Change() { end(); }

bool ChangesUnderWay::Change::isRunning() const {
  return !shown_.with([](const Shown& shown) { return shown.over; });
}

// The lists are moved out under the guard and run after it, so a removal or callback may use the
// change again. A second call finds `over` set and takes empty lists, so nothing runs twice.
void ChangesUnderWay::Change::end() {
  auto ending = shown_.with([](Shown& shown) {
    Shown taken;
    if (!shown.over) {
      taken = std::move(shown);
      shown = Shown{};
    }
    shown.over = true;
    return taken;
  });
  // The key is freed before the callbacks are queued, so one of them can begin a change of the
  // same key.
  if (const auto changes = changes_.lock()) changes->release(key_, this);
  for (const auto& removal : ending.removals) removal();
  for (auto& ended : ending.ended) {
    if (ended) platform::DispatchQueue::main()->async(std::move(ended));
  }
}

bool ChangesUnderWay::Change::cover(const Cover& with, const std::shared_ptr<platform::ui::View>& view,
                                    std::function<void()> ended) {
  // The check of `over` and the additions share one hold of the guard: a callback is either in the
  // list that end() takes or refused with false, never left behind.
  return shown_.with([&](Shown& shown) {
    if (shown.over) return false;
    // Kept before the view is looked at, so it waits for the end even when there is nothing to
    // cover or the view is covered already.
    if (ended) shown.ended.push_back(std::move(ended));
    if (!view || !with) return true;
    const bool coveredAlready = std::ranges::any_of(
        shown.covered, [&view](const std::weak_ptr<platform::ui::View>& each) { return each.lock() == view; });
    if (coveredAlready) return true;
    // `covered` and `removals` run in parallel: the same index in both means the same view, so
    // they grow and shrink together.
    shown.covered.emplace_back(view);
    shown.removals.push_back(with(view));
    return true;
  });
}

void ChangesUnderWay::Change::uncover(const platform::ui::View& view) {
  const auto taken = shown_.with([&view](Shown& shown) {
    std::function<void()> removal;
    for (std::size_t index = 0; index < shown.covered.size(); ++index) {
      if (shown.covered[index].lock().get() != &view) continue;
      removal = std::move(shown.removals[index]);
      shown.covered.erase(shown.covered.begin() + static_cast<std::ptrdiff_t>(index));
      shown.removals.erase(shown.removals.begin() + static_cast<std::ptrdiff_t>(index));
      break;
    }
    return removal;
  });
  if (taken) taken();
}

std::string ChangesUnderWay::currentKuid() { return PVUserHandler::currentKUID().value_or(""); }

std::shared_ptr<ChangesUnderWay::Change> ChangesUnderWay::begin(const Key& key,
                                                                const std::shared_ptr<platform::ui::View>& cover) {
  // Dropped outside the lock: the last hold of a change ends it, which takes the lock.
  std::shared_ptr<Change> runningAlready;
  // A slot whose change is gone locks to null and is reused like a new one.
  auto change = changes_.with([&](std::map<Key, std::weak_ptr<Change>>& changes) -> std::shared_ptr<Change> {
    auto& slot = changes[key];
    runningAlready = slot.lock();
    if (runningAlready) return nullptr;
    auto started = std::make_shared<Change>(Change::PrivateTag(), key, weak_from_this());
    slot = started;
    return started;
  });
  if (change) change->cover(cover_, cover, {});
  return change;
}

bool ChangesUnderWay::runs(const Key& key) const { return running(key) != nullptr; }

bool ChangesUnderWay::coverWhileRunning(const Key& key, const std::shared_ptr<platform::ui::View>& view,
                                        std::function<void()> ended) {
  const auto change = running(key);
  return change && change->cover(cover_, view, std::move(ended));
}

void ChangesUnderWay::uncover(const platform::ui::View& view) {
  const auto changes = changes_.with([](const std::map<Key, std::weak_ptr<Change>>& all) {
    std::vector<std::shared_ptr<Change>> running;
    for (const auto& [key, change] : all) {
      if (auto held = change.lock()) running.push_back(std::move(held));
    }
    return running;
  });
  for (const auto& change : changes) change->uncover(view);
}

std::shared_ptr<ChangesUnderWay::Change> ChangesUnderWay::running(const Key& key) const {
  return changes_.with([&key](const std::map<Key, std::weak_ptr<Change>>& changes) {
    const auto found = changes.find(key);
    return found == changes.end() ? nullptr : found->second.lock();
  });
}

// Reached from the destructor, the weak reference has already expired, so the slot is erased as
// empty; reached from an explicit end(), it still locks to `change`. Any other live change in the
// slot is a newer one and stays.
void ChangesUnderWay::release(const Key& key, const Change* change) {
  // Declared outside the guarded call: were this the last hold, dropping it inside would end that
  // change, which comes back here for the same guard.
  std::shared_ptr<Change> holder;
  changes_.with([&](std::map<Key, std::weak_ptr<Change>>& changes) {
    const auto found = changes.find(key);
    if (found == changes.end()) return;
    holder = found->second.lock();
    if (!holder || holder.get() == change) changes.erase(found);
  });
}

}  // namespace keyvant
