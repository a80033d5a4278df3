#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AffineTransform.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/Rect.h"

namespace platform::ui {

// A cubic timing curve from (0, 0) to (1, 1) through two control points.
struct MediaTimingFunction {
  Point controlPoint1;
  Point controlPoint2;

  bool operator==(const MediaTimingFunction&) const = default;
};

// A key-frame animation of one property, kept as data: nothing plays it headlessly.
struct KeyframeAnimation {
  std::string keyPath;
  std::vector<double> keyTimes;
  std::vector<double> values;
  // One per segment between key times.
  std::vector<MediaTimingFunction> timingFunctions;
  double duration = 0;
  double repeatCount = 0;
  bool isRemovedOnCompletion = true;
  // In media time (see mediaTime); 0 starts at once.
  double beginTime = 0;
  // The values add to the property's own value instead of replacing it.
  bool isAdditive = false;
};

// An animation of one property from one value to another, kept as data like the key-frame one.
struct BasicAnimation {
  std::string keyPath;
  double fromValue = 0;
  double toValue = 0;
  double duration = 0;
  // Infinity repeats without end.
  double repeatCount = 0;
  // Added to the property's value instead of running from one value to another.
  std::optional<double> byValue;
  // How fast this animation runs relative to its layer.
  double speed = 1;
};

// Seconds on the animation clock, from the platform clock's monotonic time.
double mediaTime();

// The drawing properties behind a view, kept as data. Sublayers and the mask are layers of their
// own; a layer knows its superlayer weakly.
class Layer : public std::enable_shared_from_this<Layer> {
 public:
  virtual ~Layer() = default;

  Rect frame;
  // Lets code find a layer it added among others.
  std::string name;
  // The part of the shown image, in unit coordinates of the image, that fills the layer.
  Rect contentsRect{0, 0, 1, 1};
  bool hidden = false;
  double cornerRadius = 0;
  unsigned maskedCorners = kAllCorners;
  bool masksToBounds = false;
  double borderWidth = 0;
  std::optional<Color> borderColor;
  std::optional<Color> backgroundColor;
  std::optional<Color> shadowColor;
  double shadowOpacity = 0;
  Size shadowOffset{0, -3};
  double shadowRadius = 3;
  double opacity = 1;
  double zPosition = 0;
  // Drawn once into a bitmap of `rasterizationScale` pixels per point and reused from there.
  bool shouldRasterize = false;
  // Recorded only: headless drawing is synchronous anyway.
  bool drawsAsynchronously = false;
  // Recorded only: headless drawing neither smooths edges nor skips what lies under a layer.
  bool allowsEdgeAntialiasing = false;
  bool opaque = false;
  double rasterizationScale = 1;
  // How fast the layer's animations run; 0 stops them.
  double speed = 1;
  AffineTransform transform;
  std::shared_ptr<Layer> mask;

  Point position() const { return {frame.midX(), frame.midY()}; }
  void setPosition(Point position);

  const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
  std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
  // Moves `layer` here from wherever it was; an index past the end appends.
  void addSublayer(const std::shared_ptr<Layer>& layer);
  void insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index);
  void removeFromSuperlayer();

  // Replaces any animation under the same key.
  void addAnimation(KeyframeAnimation animation, const std::string& key);
  void addAnimation(BasicAnimation animation, const std::string& key);
  const KeyframeAnimation* animation(const std::string& key) const;
  const BasicAnimation* basicAnimation(const std::string& key) const;
  std::size_t animationCount() const { return animations_.size() + basicAnimations_.size(); }

 private:
  // True for `ancestor` itself and for every layer inside it.
  bool isWithin(const Layer& ancestor) const;

  std::vector<std::shared_ptr<Layer>> sublayers_;
  std::weak_ptr<Layer> superlayer_;
  std::map<std::string, KeyframeAnimation> animations_;
  std::map<std::string, BasicAnimation> basicAnimations_;
};

// Colours blended from a start point to an end point, in unit coordinates of the layer. The counts
// of colours and locations may differ; both are kept as given.
class GradientLayer : public Layer {
 public:
  std::vector<Color> colors;
  std::vector<double> locations;
  Point startPoint{0.5, 0};
  Point endPoint{0.5, 1};
};

// A path stroked and filled.
class ShapeLayer : public Layer {
 public:
  std::optional<BezierPath> path;
  LineCap lineCap = LineCap::butt;
  LineJoin lineJoin = LineJoin::miter;
  FillRule fillRule = FillRule::nonZero;
  std::optional<Color> strokeColor;
  std::optional<Color> fillColor = Color::black();
  double lineWidth = 1;
  double strokeStart = 0;
  double strokeEnd = 1;
};

}  // namespace platform::ui
