/*
 * Keeps the layer tree and the animations stored by key. A parent owns its sublayers while each
 * child refers back weakly, so every move has to update both sides; insertSublayer does this by
 * removing the layer from its old parent first.
 */
#include "platform/ui/Layer.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/foundation/Clock.h"

namespace platform::ui {

// Moves the centre and keeps the size: a 100 by 40 layer put at (200, 100) gets the origin (150,
// 80).
void Layer::setPosition(Point position) {
  frame.origin = {position.x - frame.width() / 2, position.y - frame.height() / 2};
}

bool Layer::isWithin(const Layer& ancestor) const {
  for (auto layer = weak_from_this().lock(); layer; layer = layer->superlayer()) {
    if (layer.get() == &ancestor) return true;
  }
  // Reached with a match only when no shared_ptr owns this layer, as the walk above then has
  // nothing to start from.
  return this == &ancestor;
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) { insertSublayer(layer, sublayers_.size()); }

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index) {
  if (!layer || isWithin(*layer)) return;  // a layer inside itself would never be released
  auto keep = layer;                       // removing it from its old place may drop the last other owner
  keep->removeFromSuperlayer();
  // Clamped after the removal, which may have shortened this same list: moving A in [A, B, C] to
  // index 3 leaves two layers, so 3 becomes 2 and A lands last.
  index = std::min(index, sublayers_.size());
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->superlayer_ = weak_from_this();
}

void Layer::removeFromSuperlayer() {
  auto parent = superlayer_.lock();
  superlayer_.reset();
  if (!parent) return;
  auto& siblings = parent->sublayers_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), shared_from_this()), siblings.end());
}

double mediaTime() {
  return std::chrono::duration<double>(platform::Clock::current()->monotonic()).count();
}

void Layer::addAnimation(KeyframeAnimation animation, const std::string& key) {
  // A key lives in one of the two maps at a time, so the other kind is dropped; otherwise
  // animationCount would count it twice.
  basicAnimations_.erase(key);
  animations_[key] = std::move(animation);
}

void Layer::addAnimation(BasicAnimation animation, const std::string& key) {
  animations_.erase(key);
  basicAnimations_[key] = std::move(animation);
}

// The pointer leads into the map: adding other keys leaves it valid, but adding a key-frame
// animation under this key ends it.
const BasicAnimation* Layer::basicAnimation(const std::string& key) const {
  const auto found = basicAnimations_.find(key);
  return found == basicAnimations_.end() ? nullptr : &found->second;
}

const KeyframeAnimation* Layer::animation(const std::string& key) const {
  const auto found = animations_.find(key);
  return found == animations_.end() ? nullptr : &found->second;
}

}  // namespace platform::ui
