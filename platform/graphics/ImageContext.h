#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/images/RGBAPixels.h"
#include "platform/ui/AffineTransform.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/Size.h"

namespace platform::ui {
class Image;
}

namespace platform::graphics {

// A bitmap being drawn, as the platform's image contexts are: sizes and coordinates in points,
// pixels at `scale` per point, origin at the top left. Not opaque, it starts transparent; opaque,
// it starts black. Main thread only, like the views drawn into it.
class ImageContext : public ui::DrawingContext {
 public:
  ImageContext(ui::Size size, bool opaque, double scale);
  ~ImageContext() override;
  ImageContext(const ImageContext&) = delete;
  ImageContext& operator=(const ImageContext&) = delete;

  ui::Size size() const { return size_; }
  double scale() const { return scale_; }

  // The graphics state: save and restore nest; transforms and clips hold until the restore.
  void save();
  void restore();
  void concatTransform(const ui::AffineTransform& transform);
  void translate(double x, double y);
  void scaleBy(double sx, double sy);
  void clipToRect(ui::Rect rect);
  // What is drawn until the matching endTransparencyLayer lands at once with `alpha`.
  void beginTransparencyLayer(double alpha);
  void endTransparencyLayer();

  void fillRect(ui::Rect rect, const ui::Color& color) override;
  void fillPath(const ui::BezierPath& path, const ui::Color& color, ui::FillRule rule) override;
  void strokePath(const ui::BezierPath& path, const ui::Color& color, double lineWidth, ui::LineCap cap,
                  ui::LineJoin join) override;
  void drawImage(const ui::Image& image, ui::Rect rect) override;
  // The part `unitRect` (unit coordinates of the image) stretched over `rect`; an image without
  // pixels draws nothing.
  void drawImage(const ui::Image& image, ui::Rect unitRect, ui::Rect rect);

  // What has been drawn so far.
  images::RGBAPixels pixels() const;
  // The drawing as a PNG image of the context's size and scale.
  std::shared_ptr<const ui::Image> image() const;

 private:
  struct Cairo;
  std::unique_ptr<Cairo> cairo_;
  ui::Size size_;
  double scale_ = 1;
  std::vector<double> layerAlphas_;
};

}  // namespace platform::graphics
