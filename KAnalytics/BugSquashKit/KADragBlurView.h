#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class GestureRecognizer;
class Image;
class ShapeLayer;
class TapGestureRecognizer;
}  // namespace platform::ui

namespace kanalytics {

// Smallest side of a pixellation box; the box's other sizes derive from it.
inline constexpr float minDimension = 50;
inline constexpr float defaultBlurFraction = 25;

// The blur tool's box: shows the screenshot under it pixellated, moves by its body and resizes
// by its four corners; selected, it shows corner brackets. The whole screenshot is pixellated
// once; the box shows the part of that picture that lies under it.
class KADragBlurView : public platform::ui::View {
 public:
  using Point = platform::ui::Point;
  static constexpr std::int64_t kNotFound = std::numeric_limits<std::int64_t>::max();

  // Each side is raised to at least minDimension.
  static std::shared_ptr<KADragBlurView> make(platform::ui::Rect frame);

  // A null image is ignored; another is kept and pixellated.
  void setBackgroundImage(std::shared_ptr<const platform::ui::Image> image);
  const std::shared_ptr<const platform::ui::Image>& backgroundImage() const { return backgroundImage_; }
  const std::shared_ptr<const platform::ui::Image>& blurredBackgroundImage() const { return blurredBackgroundImage_; }
  void setBlurredBackgroundImage();
  std::shared_ptr<const platform::ui::Image> getBlurredBackgroundImage() const;
  float blurIntensity() const { return blurIntensity_; }
  void setBlurIntensity(float intensity);
  const platform::ui::Color& arrowColor() const { return arrowColor_; }
  void setArrowColor(const platform::ui::Color& color);

  bool isSelected() const { return isSelected_; }
  void select();
  void unselect();
  void tapEvent(platform::ui::GestureRecognizer& recognizer);
  void panEvent(platform::ui::GestureRecognizer& recognizer);
  void didMoveToSuperview() override;
  // Points the pixellated area at the part of the picture under it.
  void reloadBlur();

  float frameWidth() const { return frameWidth_; }
  float frameHeight() const { return frameHeight_; }
  const std::vector<std::shared_ptr<platform::ui::View>>& dragpointsArray() const { return dragpointsArray_; }
  const std::shared_ptr<platform::ui::Button>& blurView() const { return blurView_; }
  const std::shared_ptr<platform::ui::ShapeLayer>& bracketLayer() const { return layer_; }
  const std::shared_ptr<platform::ui::TapGestureRecognizer>& tapGR() const { return tapGR_; }
  std::int64_t draggedDragpointIndex() const { return draggedDragpointIndex_; }

  explicit KADragBlurView(platform::ui::Rect frame);

 private:
  void addLayer();
  void adjustLayer();
  void addDragpoints();
  void positionDragpoints();
  void addBlurView();
  void positionBlurView();
  void showDecorations(bool shown);
  void resizeFromCorner(Point finger);

  float frameHeight_ = 0;
  float frameWidth_ = 0;
  float dragpointCenterDepth_ = minDimension / 4;
  float dragpointDimension_ = minDimension / 2;
  float arrowCenterDepth_ = minDimension * 3 / 16;
  float arrowThickness_ = 6;
  std::shared_ptr<platform::ui::ShapeLayer> layer_;
  std::vector<std::shared_ptr<platform::ui::View>> dragpointsArray_;
  std::shared_ptr<platform::ui::Button> blurView_;
  std::shared_ptr<const platform::ui::Image> blurredBackgroundImage_;
  platform::ui::Color arrowColor_;
  Point horizontallyNextDragpointCenterInSuperView_;
  Point verticallyNextDragpointCenterInSuperView_;
  std::int64_t draggedDragpointIndex_ = kNotFound;
  std::shared_ptr<platform::ui::TapGestureRecognizer> tapGR_;
  float blurIntensity_ = defaultBlurFraction;
  float superWidth_ = 0;
  float superHeight_ = 0;
  bool isSelected_ = false;
  std::shared_ptr<const platform::ui::Image> backgroundImage_;
};

}  // namespace kanalytics
