#pragma once

#include <memory>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {
class ImageView;
class ShapeLayer;
}  // namespace platform::ui

namespace searchkit {

class KSHeaderLabel;

// The busy ring of long downloads: a thin full ring, a short thicker arc circling over it without
// end, and the download icon in the middle. It spins from its first drawing until it is freed;
// nothing starts or stops it. Main queue.
class CircularProgressBar : public platform::ui::View {
 public:
  static constexpr const char* kDownloadImageName = "searchsdk-download-data";
  static constexpr const char* kRotationKey = "lineRotation";
  static constexpr double kArcAngle = 0.3;
  static constexpr double kTurnSeconds = 2.0;
  static constexpr double kTurnSpeed = 1.2;
  // The icon's empty margin left and right.
  static constexpr double kIconMargin = 15;

  // Drawn at once for `frame`; the first layout pass draws it again for the laid-out size.
  static std::shared_ptr<CircularProgressBar> make(platform::ui::Rect frame = {});
  explicit CircularProgressBar(platform::ui::Rect frame);

  double lineWidth = 8.0;
  platform::ui::Color progressbarColor;
  platform::ui::Color progressBarStrokeColor;
  platform::ui::Color percentageLabelBGColor = platform::ui::Color::clear();
  double labelSize = 20.0;
  int safePercent = 100;
  double oldProgressValue = 0;

  // Adding it again replaces the running turn.
  virtual void startCirclingAnimation();
  // Nothing shows a value: only the hidden percentage text and the last value follow it.
  virtual void setProgress(double to, bool withAnimation);

  void awakeFromNib() override;
  // The first pass only: later sizes leave the drawing as it is.
  void layoutSubviews() override;

  platform::ui::ShapeLayer& spinnerLayer() const { return *spinnerLayer_; }
  platform::ui::ShapeLayer& backgroundLayer() const { return *backgroundLayer_; }
  const std::shared_ptr<platform::ui::ImageView>& downloadImageView() const { return downloadImageView_; }

 private:
  void setupView();
  void drawBackgroundLayer();
  void drawCirclingForegroundLayer();
  platform::ui::Point ownCenter() const;
  double radius() const;

  std::shared_ptr<KSHeaderLabel> label_;
  std::shared_ptr<platform::ui::ImageView> downloadImageView_;
  std::shared_ptr<platform::ui::ShapeLayer> spinnerLayer_;
  std::shared_ptr<platform::ui::ShapeLayer> foregroundLayer_;
  std::shared_ptr<platform::ui::ShapeLayer> backgroundLayer_;
  bool layoutDone_ = false;
};

}  // namespace searchkit
