#pragma once

#include <memory>

#include "platform/ui/Rect.h"

namespace platform::ui {
class Image;
class View;
class Window;
}  // namespace platform::ui

namespace platform::graphics {

class ImageContext;

// Draws a view tree as the screen would show it: backgrounds, images (with their content mode and
// their layer's contents rectangle), shape layers, each view's own drawing, then its subviews,
// each view with its transform, alpha and clipping. Text is not drawn. Hidden views draw nothing.
class ViewRendering {
 public:
  // The view's bounds drawn over `rect` of the context.
  static void drawViewHierarchy(ui::View& view, ImageContext& context, ui::Rect rect);
  // The window's whole picture in an opaque bitmap at `scale`.
  static std::shared_ptr<const ui::Image> screenshot(ui::Window& window, double scale);
};

}  // namespace platform::graphics
