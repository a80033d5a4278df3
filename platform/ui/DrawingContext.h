#pragma once

#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/Rect.h"

namespace platform::ui {

class Image;

// Where a view draws its own content (its drawRect); coordinates are the view's own.
class DrawingContext {
 public:
  virtual ~DrawingContext() = default;

  virtual void fillRect(Rect rect, const Color& color) = 0;
  virtual void fillPath(const BezierPath& path, const Color& color, FillRule rule) = 0;
  virtual void strokePath(const BezierPath& path, const Color& color, double lineWidth, LineCap cap,
                          LineJoin join) = 0;
  // The image stretched over `rect`.
  virtual void drawImage(const Image& image, Rect rect) = 0;
};

}  // namespace platform::ui
