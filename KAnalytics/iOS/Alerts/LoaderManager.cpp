/*
 * Redraws the registered loaders in a pass that repeats itself on the main queue. regView and
 * deregView change the list and then run reloadView, which draws the loaders and schedules itself
 * again until a pass finds the list empty.
 */
#include "KAnalytics/iOS/Alerts/LoaderManager.h"

#include <algorithm>
#include <chrono>

#include "KAnalytics/iOS/Alerts/KALoader.h"
#include "platform/foundation/DispatchQueue.h"

namespace kanalytics {

LoaderManager& LoaderManager::sharedManager() {
  static LoaderManager manager;
  return manager;
}

void LoaderManager::regView(const std::shared_ptr<KALoader>& loader) {
  if (std::find(views_.begin(), views_.end(), loader) == views_.end()) views_.push_back(loader);
  reloadView();
}

void LoaderManager::deregView(const KALoader& loader) {
  std::erase_if(views_, [&loader](const auto& each) { return each.get() == &loader; });
  reloadView();
}

void LoaderManager::reloadView() {
  if (views_.empty()) return;
  // The pass walks a copy, because a loader that registers or leaves while drawing would
  // invalidate iterators into views_.
  for (const auto& loader : std::vector(views_)) loader->renderLayerWithView(loader->superview());
  // Whole-number division: one loader gives 33 ms, three give 100 ms.
  const auto delay = std::chrono::milliseconds(1000 * static_cast<long>(views_.size()) / 30);
  ++scheduledPasses_;
  platform::DispatchQueue::main()->asyncAfter(delay, [this] {
    --scheduledPasses_;
    reloadView();
  });
}

// Passes still waiting belong to the run loop, which tests empty themselves.
void LoaderManager::reset() {
  views_.clear();
  scheduledPasses_ = 0;
}

}  // namespace kanalytics
