#pragma once

namespace platform::ui {

// Options of a view animation; a curve, a transition and flags combine with `|`.
enum class AnimationOptions : unsigned {
  none = 0,
  allowUserInteraction = 1U << 0,
  beginFromCurrentState = 1U << 1,
  repeat = 1U << 2,
  autoreverse = 1U << 3,
  curveEaseIn = 1U << 8,
  curveEaseOut = 2U << 8,
  curveLinear = 3U << 8,
  transitionFlipFromLeft = 1U << 12,
  transitionFlipFromRight = 2U << 12,
  transitionCrossDissolve = 3U << 12,
  transitionCurlUp = 4U << 12,
  transitionCurlDown = 5U << 12,
  preferredFramesPerSecond60 = 3U << 24,
  preferredFramesPerSecond30 = 7U << 24,
};

constexpr AnimationOptions operator|(AnimationOptions a, AnimationOptions b) {
  return static_cast<AnimationOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

}  // namespace platform::ui
