#pragma once

#include "platform/ui/BezierPath.h"

namespace platform::ui {
class View;
}

namespace keyvant {

// The corners of a rectangle, combined with `|`; the same bits as a layer's masked corners.
struct RectCorner {
  static constexpr unsigned topLeft = platform::ui::kMinXMinYCorner;
  static constexpr unsigned topRight = platform::ui::kMaxXMinYCorner;
  static constexpr unsigned bottomLeft = platform::ui::kMinXMaxYCorner;
  static constexpr unsigned bottomRight = platform::ui::kMaxXMaxYCorner;
  static constexpr unsigned allCorners = topLeft | topRight | bottomLeft | bottomRight;
};

// The app's additions to views.
class UIViewExtension {
 public:
  // Clips the view and rounds only `corners` (RectCorner bits) with `radius` points.
  static void roundCorners(platform::ui::View& view, unsigned corners, double radius);
  // The card shadow in the asset colour "PVShadowColor" (clear without it); stops clipping.
  static void dropShadow(platform::ui::View& view);
  // The lighter shadow in the asset colour "PVVioletBG" (white without it); stops clipping.
  static void dropVioletShadow(platform::ui::View& view);
  // Pins the view's top and bottom to its superview's; nothing without a superview. The caller
  // turns off the autoresizing-mask translation.
  static void fillSuperviewVertically(platform::ui::View& view);
  // The same with the leading and trailing edges.
  static void fillSuperviewHorizontally(platform::ui::View& view);
  // The platform's one clipping switch, which the toolkit keeps on the view and on its layer.
  static void setClipsToBounds(platform::ui::View& view, bool clips);
  // An action button the user may use (alpha 1.0, takes touches) or not yet (alpha 0.3, ignores
  // touches).
  static void setActionEnabled(platform::ui::View& button, bool enabled);
};

}  // namespace keyvant
