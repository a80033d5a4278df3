/*
 * The constructor checks the name against the asset catalog, and play() relies on that result.
 */
#include "platform/ui/AnimationView.h"

#include "platform/ui/AssetCatalog.h"

namespace platform::ui {

AnimationView::AnimationView(const std::string& name) {
  if (AssetCatalog::shared().hasAnimation(name)) animationName_ = name;
}

void AnimationView::play() { playing_ = animationName_.has_value(); }

}  // namespace platform::ui
