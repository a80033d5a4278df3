/*
 * Draws a ring from two shape layers, puts an icon in the middle and keeps the short arc turning.
 * setupView is the one drawing routine, reached from make, from awakeFromNib and from the first
 * layout pass; it clears the view's layers and builds them up again, so it can run repeatedly. The
 * shape layers are created once in the constructor and reused, taking their colours and widths
 * from the public fields at each drawing. A change to those fields after the first layout
 * therefore does not show by itself.
 */
#include "search_ui/Settings/CircularProgressBar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ImageExtensions.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr std::uint32_t kArcRGB = 0x011762;
constexpr std::uint32_t kRingRGB = 0x5EACF4;
constexpr double kRingWidthShare = 20.0 / 100.0;
constexpr const char* kNoProgressText = "0%";

}  // namespace

std::shared_ptr<CircularProgressBar> CircularProgressBar::make(ui::Rect frame) {
  // Drawing is a second step because setupView takes a weak reference to the bar through sharedAs,
  // which needs a shared_ptr to own the bar already; the constructor is too early for that.
  auto bar = std::make_shared<CircularProgressBar>(frame);
  bar->setupView();
  return bar;
}

CircularProgressBar::CircularProgressBar(ui::Rect frame)
    : View(frame),
      progressbarColor(colorFromRGB(kArcRGB)),
      progressBarStrokeColor(colorFromRGB(kRingRGB)),
      label_(KSLabel::make<KSHeaderLabel>()),
      downloadImageView_(std::make_shared<ui::ImageView>(
          ui::Image::named(kDownloadImageName, KeloSearchKit::frameworkBundle()))),
      spinnerLayer_(std::make_shared<ui::ShapeLayer>()),
      foregroundLayer_(std::make_shared<ui::ShapeLayer>()),
      backgroundLayer_(std::make_shared<ui::ShapeLayer>()) {}

void CircularProgressBar::awakeFromNib() {
  View::awakeFromNib();
  setupView();
}

void CircularProgressBar::layoutSubviews() {
  View::layoutSubviews();
  if (layoutDone_) return;
  // setupView resets the text to "0%", so the current text is saved and put back. A progress of 42
  // set before the first layout still reads "42%" after it.
  const auto text = label_->text();
  setupView();
  label_->setText(text);
  layoutDone_ = true;
}

ui::Point CircularProgressBar::ownCenter() const { return {bounds().midX(), bounds().midY()}; }

double CircularProgressBar::radius() const {
  // A stroke is centred on its path, so half the line width is taken off to keep it inside the
  // frame. For a 100 by 60 frame and width 8 the radius is (60 - 8) / 2 = 26, and the arc's outer
  // edge reaches 26 + 4 = 30, half the shorter side.
  return (std::min(frame().width(), frame().height()) - lineWidth) / 2;
}

void CircularProgressBar::setupView() {
  // The loop walks a copy, since each removal changes the layer's own list.
  for (const auto& sublayer : std::vector(layer().sublayers())) sublayer->removeFromSuperlayer();
  // The full ring goes in first so that the arc, added after it, lies on top.
  drawBackgroundLayer();
  drawCirclingForegroundLayer();
  label_->setText(kNoProgressText);
  setBackgroundColor(ThemeService::sharedInstance().theme()->viewBackGroundColor());
  if (const auto icon = ui::Image::named(kDownloadImageName, KeloSearchKit::frameworkBundle())) {
    // The canvas is 2 * 15 = 30 wider and the icon is shifted by 15, leaving 15 empty on each
    // side. Starting from the named image, not the one already in the view, keeps a second drawing
    // from adding the margin twice.
    downloadImageView_->setImage(drawOnLargerCanvas(*icon, {2 * kIconMargin, 0}, {kIconMargin, 0}));
  }
  const double side = frame().width() / 2;
  downloadImageView_->setFrame({0, 0, side, side});
  addSubview(downloadImageView_);
  downloadImageView_->setCenter(ownCenter());
  // The weak reference lets the bar be freed while this work is still waiting.
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<CircularProgressBar>())] {
    if (const auto self = weak.lock()) self->startCirclingAnimation();
  });
}

void CircularProgressBar::drawBackgroundLayer() {
  backgroundLayer_->path = ui::BezierPath::withArc(ownCenter(), radius(), 0, 2 * std::numbers::pi, true);
  backgroundLayer_->strokeColor = progressBarStrokeColor;
  // The ring is a fifth thinner than the arc: 8 - 8 * 0.2 = 6.4 at the default width.
  backgroundLayer_->lineWidth = lineWidth - lineWidth * kRingWidthShare;
  backgroundLayer_->fillColor = percentageLabelBGColor;
  layer().addSublayer(backgroundLayer_);
}

void CircularProgressBar::drawCirclingForegroundLayer() {
  spinnerLayer_->path = ui::BezierPath::withArc(ownCenter(), radius(), 0, kArcAngle, true);
  spinnerLayer_->lineCap = ui::LineCap::round;
  spinnerLayer_->lineWidth = lineWidth;
  spinnerLayer_->fillColor = ui::Color::clear();
  spinnerLayer_->strokeColor = progressbarColor;
  // Turning about the ring's centre.
  spinnerLayer_->frame = bounds();
  spinnerLayer_->setPosition(ownCenter());
  layer().addSublayer(spinnerLayer_);
}

void CircularProgressBar::startCirclingAnimation() {
  ui::BasicAnimation rotation;
  rotation.keyPath = "transform.rotation";
  // Each repeat turns by a full circle, so it ends where the next begins and no jump shows. At
  // speed 1.2 a turn of 2.0 seconds takes about 1.67.
  rotation.byValue = 2 * std::numbers::pi;
  rotation.duration = kTurnSeconds;
  rotation.repeatCount = std::numeric_limits<double>::infinity();
  rotation.speed = kTurnSpeed;
  spinnerLayer_->addAnimation(rotation, kRotationKey);
}

void CircularProgressBar::setProgress(double to, bool /*withAnimation*/) {
  oldProgressValue = to;
  // The value is in percent, not a fraction: 41.6 gives "42%", while 0.5 gives "1%". The unrounded
  // value stays in oldProgressValue.
  label_->setText(std::to_string(static_cast<int>(std::lround(to))) + "%");
}

}  // namespace searchkit
