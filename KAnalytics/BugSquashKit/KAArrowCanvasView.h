/*
 * Declares the view on which arrows are drawn by dragging and which owns the finished ones. The
 * public calls serve both the surrounding form, which sets colours and undoes arrows, and the
 * arrows themselves, which report selection changes. The private trio runs in order within one
 * drag, sharing the two points and the preview.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {
class GestureRecognizer;
class ShapeLayer;
}  // namespace platform::ui

namespace kanalytics {

class KAArrowView;

// The arrow tool's layer over the overlay: a drag from tail to tip draws a new arrow, shown as
// a preview while the finger moves. Selection among its arrows is exclusive.
class KAArrowCanvasView : public platform::ui::View {
 public:
  using Color = platform::ui::Color;
  using Point = platform::ui::Point;

  static std::shared_ptr<KAArrowCanvasView> make(platform::ui::Rect frame);

  void panEvent(platform::ui::GestureRecognizer& recognizer);
  void touchesBegan(const std::vector<platform::ui::Touch>& touches) override;

  const Color& fillColor() const { return fillColor_; }
  void setFillColor(const Color& color);
  const Color& strokeColor() const { return strokeColor_; }
  void setStrokeColor(const Color& color);

  void unselectAllArrows();
  void arrowSelected(const std::shared_ptr<KAArrowView>& arrow);
  void arrowUnselected(const KAArrowView& arrow);
  void undolastArrow();

  const std::vector<std::shared_ptr<KAArrowView>>& arrowsArray() const { return arrowsArray_; }
  // Replaces the list alone; views already on the canvas are neither added nor removed.
  void setArrowsArray(std::vector<std::shared_ptr<KAArrowView>> arrows) { arrowsArray_ = std::move(arrows); }
  std::shared_ptr<KAArrowView> selectedArrow() const { return selectedArrow_.lock(); }
  // Stores the reference without calling select, so the arrow's look does not change.
  void setSelectedArrow(const std::shared_ptr<KAArrowView>& arrow) { selectedArrow_ = arrow; }
  Point startPoint() const { return startPoint_; }
  Point endPoint() const { return endPoint_; }
  const std::shared_ptr<platform::ui::View>& tempArrowView() const { return tempArrowView_; }
  const std::shared_ptr<platform::ui::ShapeLayer>& arrowLayer() const { return arrowLayer_; }

  using View::View;

 private:
  void beginPreview();
  void updatePreview(Point finger);
  void finishArrow();

  Point startPoint_;
  Point endPoint_;
  std::shared_ptr<platform::ui::ShapeLayer> arrowLayer_;
  // Null until the first drag begins, then reused for later ones.
  std::shared_ptr<platform::ui::View> tempArrowView_;
  Color fillColor_;
  Color strokeColor_;
  std::vector<std::shared_ptr<KAArrowView>> arrowsArray_;
  // Weak, as arrowsArray_ does the owning; selectedArrow() gives null once the arrow is gone.
  std::weak_ptr<KAArrowView> selectedArrow_;
};

}  // namespace kanalytics
