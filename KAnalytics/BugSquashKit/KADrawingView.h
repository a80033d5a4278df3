#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace kanalytics {

// Told when a sketch stroke starts and ends.
class lineDrawingProtocol {
 public:
  virtual ~lineDrawingProtocol() = default;
  virtual void linetouchBegan() = 0;
  virtual void linetouchEnd() = 0;
};

platform::ui::Point midPoint(platform::ui::Point p1, platform::ui::Point p2);

// The sketch tool: the finger draws smoothed strokes that gather in one path, stroked with round
// caps in one colour and width.
class KADrawingView : public platform::ui::View {
 public:
  using Point = platform::ui::Point;

  // White background, an empty path, black lines 2.5 wide.
  explicit KADrawingView(platform::ui::Rect frame);

  void touchesBegan(const std::vector<platform::ui::Touch>& touches) override;
  void touchesMoved(const std::vector<platform::ui::Touch>& touches) override;
  void touchesEnded(const std::vector<platform::ui::Touch>& touches) override;
  void drawRect(platform::ui::DrawingContext& context, platform::ui::Rect rect) override;
  // Starts a new empty path and asks for a full redraw.
  void clear();

  const platform::ui::BezierPath& path() const { return path_; }
  bool empty() const { return empty_; }
  void setEmpty(bool empty) { empty_ = empty; }
  const platform::ui::Color& lineColor() const { return lineColor_; }
  void setLineColor(const platform::ui::Color& color) { lineColor_ = color; }
  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double width) { lineWidth_ = width; }
  std::int64_t typeOfDrawing() const { return typeOfDrawing_; }
  void setTypeOfDrawing(std::int64_t type) { typeOfDrawing_ = type; }
  std::shared_ptr<lineDrawingProtocol> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<lineDrawingProtocol> delegate) { delegate_ = std::move(delegate); }
  Point currentPoint() const { return currentPoint_; }
  void setCurrentPoint(Point point) { currentPoint_ = point; }
  Point previousPoint() const { return previousPoint_; }
  void setPreviousPoint(Point point) { previousPoint_ = point; }
  Point previousPreviousPoint() const { return previousPreviousPoint_; }
  void setPreviousPreviousPoint(Point point) { previousPreviousPoint_ = point; }
  platform::ui::Rect annotationStarting() const { return annotationStarting_; }
  void setAnnotationStarting(platform::ui::Rect rect) { annotationStarting_ = rect; }

 private:
  platform::ui::BezierPath path_;
  bool empty_ = true;
  platform::ui::Color lineColor_ = platform::ui::Color::black();
  double lineWidth_ = 2.5;
  std::int64_t typeOfDrawing_ = 0;
  std::weak_ptr<lineDrawingProtocol> delegate_;
  Point currentPoint_;
  Point previousPoint_;
  Point previousPreviousPoint_;
  platform::ui::Rect annotationStarting_;
};

}  // namespace kanalytics
