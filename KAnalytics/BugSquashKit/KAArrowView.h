#pragma once

#include <memory>

#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {
class GestureRecognizer;
class ShapeLayer;
}  // namespace platform::ui

namespace kanalytics {

class KAArrowCanvasView;

// Upper bound of an arrow's head; height of arrow views and of the drawing preview; handle side.
inline constexpr float maxArrowWidth = 50;
inline constexpr float minArrowWidth = 10;
// Length added to a drawn distance when an arrow view is made, half at each end.
inline constexpr float dragpointDimension = 50;

// The arrows' default fill and selection colours.
platform::ui::Color arrowDefaultFillColor();
platform::ui::Color arrowDefaultStrokeColor();

// One arrow: a horizontal strip with the tail handle at its left end and the head handle at its
// right end; direction and place come from the view's rotation, anchor point and position. It
// can be selected, moved by its body and stretched or turned by either handle.
class KAArrowView : public platform::ui::View {
 public:
  using Color = platform::ui::Color;
  using Point = platform::ui::Point;

  // The width is raised to at least 100 and the height to at least maxArrowWidth.
  static std::shared_ptr<KAArrowView> make(platform::ui::Rect frame);
  // The seven-point arrow from `tail`, pointing along +x, as long as the distance to `head`.
  static platform::ui::BezierPath getArrowBezierPathBetween(Point tail, Point head);

  bool isSelected() const { return isSelected_; }
  void select();
  void unselect();
  const Color& fillColor() const { return fillColor_; }
  void setFillColor(const Color& color);
  const Color& strokeColor() const { return strokeColor_; }
  void setStrokeColor(const Color& color);
  std::shared_ptr<KAArrowCanvasView> parentCanvas() const { return parentCanvas_.lock(); }
  void setParentCanvas(const std::shared_ptr<KAArrowCanvasView>& canvas) { parentCanvas_ = canvas; }

  const std::shared_ptr<platform::ui::View>& leftDragpoint() const { return leftDragpoint_; }
  const std::shared_ptr<platform::ui::View>& rightDragpoint() const { return rightDragpoint_; }
  float arrowWidth() const { return arrowWidth_; }
  float frameWidth() const { return frameWidth_; }
  float frameHeight() const { return frameHeight_; }
  const std::shared_ptr<platform::ui::ShapeLayer>& arrowLayer() const { return arrowLayer_; }
  const std::shared_ptr<platform::ui::ShapeLayer>& interactionLayer() const { return interactionLayer_; }

  // Inside the band along the shaft, the arrow shape or either handle's square (hidden or not);
  // a hit selects the arrow.
  bool pointInside(Point point) override;
  void didMoveToSuperview() override;
  void panGesture(platform::ui::GestureRecognizer& recognizer);
  // Rebuilds both shapes from the handle centres.
  void adjustLayer();

  explicit KAArrowView(platform::ui::Rect frame);

 private:
  void addDragpoints();
  void positionDragpoints();
  std::shared_ptr<platform::ui::View> makeDragpoint();
  // The handle that stays put while `dragged` moves.
  const std::shared_ptr<platform::ui::View>& otherDragpoint(const platform::ui::View& dragged) const;
  bool isDragpoint(const std::shared_ptr<platform::ui::View>& view) const;

  std::shared_ptr<platform::ui::View> leftDragpoint_;
  std::shared_ptr<platform::ui::View> rightDragpoint_;
  float dragpointDimension_ = maxArrowWidth;
  float arrowWidth_ = 0;
  float frameWidth_ = 0;
  float frameHeight_ = 0;
  std::shared_ptr<platform::ui::ShapeLayer> arrowLayer_;
  std::shared_ptr<platform::ui::ShapeLayer> interactionLayer_;
  Point newAnchorPoint_;
  Point newPosition_;
  bool isSelected_ = false;
  Color fillColor_;
  Color strokeColor_;
  std::weak_ptr<KAArrowCanvasView> parentCanvas_;
};

}  // namespace kanalytics
