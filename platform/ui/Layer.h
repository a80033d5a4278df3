#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/AffineTransform.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/Rect.h"

namespace platform::ui {

// The drawing properties behind a view, kept as data. Sublayers and the mask are layers of their
// own; a layer knows its superlayer weakly.
class Layer : public std::enable_shared_from_this<Layer> {
 public:
  virtual ~Layer() = default;

  Rect frame;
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

 private:
  // True for `ancestor` itself and for every layer inside it.
  bool isWithin(const Layer& ancestor) const;

  std::vector<std::shared_ptr<Layer>> sublayers_;
  std::weak_ptr<Layer> superlayer_;
};

// Colours blended from a start point to an end point, in unit coordinates of the layer.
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
  std::optional<Color> strokeColor;
  std::optional<Color> fillColor = Color::black();
  double lineWidth = 1;
  double strokeStart = 0;
  double strokeEnd = 1;
};

}  // namespace platform::ui
