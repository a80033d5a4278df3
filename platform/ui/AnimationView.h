#pragma once

#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {

enum class AnimationLoopMode { playOnce, loop };

// A vector animation from the app's assets. Headless: it draws nothing and only keeps which
// animation it holds and whether it plays. A name the assets lack gives an empty view.
class AnimationView : public View {
 public:
  explicit AnimationView(const std::string& name);

  const std::optional<std::string>& animationName() const { return animationName_; }
  AnimationLoopMode loopMode() const { return loopMode_; }
  void setLoopMode(AnimationLoopMode mode) { loopMode_ = mode; }
  // An empty view never plays.
  void play();
  void stop() { playing_ = false; }
  bool isAnimationPlaying() const { return playing_; }

 private:
  std::optional<std::string> animationName_;
  AnimationLoopMode loopMode_ = AnimationLoopMode::playOnce;
  bool playing_ = false;
};

}  // namespace platform::ui
