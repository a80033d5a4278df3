/*
 * Creates a looping animation view, puts it in the host and starts it, returning it so that the
 * caller can place or stop it.
 */
#include "app/LoopingAnimation.h"

#include "app/UIViewExtension.h"
#include "platform/ui/AnimationView.h"

namespace keyvant {

std::shared_ptr<platform::ui::AnimationView> LoopingAnimation::play(const std::string& name, platform::ui::View& host,
                                                                    platform::ui::ContentMode mode, Fit fit) {
  auto animation = std::make_shared<platform::ui::AnimationView>(name);
  animation->setContentMode(mode);
  animation->setLoopMode(platform::ui::AnimationLoopMode::loop);
  // A one-time copy of the host's bounds; only the pinned fit adds constraints.
  if (fit == Fit::hostBounds) animation->setFrame(host.bounds());
  // The view needs its superview before the edge constraints below can refer to it.
  host.addSubview(animation);
  if (fit == Fit::pinnedToEdges) {
    animation->setTranslatesAutoresizingMaskIntoConstraints(false);
    UIViewExtension::fillSuperviewVertically(*animation);
    UIViewExtension::fillSuperviewHorizontally(*animation);
  }
  animation->play();
  return animation;
}

}  // namespace keyvant
