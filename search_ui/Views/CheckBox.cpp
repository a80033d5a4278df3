/*
 * Draws a tick box as a view that holds its tick as a subview only while ticked. Setting the
 * status stores it and then compares it with the subview list, so that list, not the stored value,
 * tells what is shown. The constructor squares the frame before it sizes the tick to it. After an
 * appearance change the border colour has to be resolved again.
 */
#include "search_ui/Views/CheckBox.h"

#include <algorithm>

#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Utils/ImageViewMask.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr const char* kTickImageName = "searchsdk-selection";
constexpr double kTickPaddingWidth = 4;
constexpr double kTickPaddingHeight = 6;
constexpr double kBoxCornerRadius = 4.0;
constexpr double kBoxBorderWidth = 1.0;

ui::Color boxTint() { return ColorConstants::Components::buttonTintColor::tintColor(); }

// The tick drawn at (2, 2) on a clear canvas a little larger than the image, at its scale.
std::shared_ptr<const ui::Image> paddedTick() {
  const auto image = ui::Image::named(kTickImageName, KeloSearchKit::frameworkBundle());
  if (!image) return nullptr;
  const auto size = image->size();
  // The canvas is 4 wider and 6 higher than the image: 12 by 10 becomes 16 by 16.
  return ui::Image::make(kTickImageName, {size.width + kTickPaddingWidth, size.height + kTickPaddingHeight},
                         image->scale());
}

std::shared_ptr<ui::ImageView> makeTickImageView() {
  auto view = std::make_shared<ui::ImageView>(ui::Rect{});
  // Without the image the view stays empty, and a ticked box shows only its tint.
  if (const auto tick = paddedTick()) {
    maskCircle(*view, tick);
    // Template rendering drops the image's own colours, so the white tint below colours the tick.
    view->setImage(tick->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate));
  }
  view->setTintColor(ui::Color::white());
  return view;
}

}  // namespace

CheckBox::CheckBox(ui::Rect frame) : View(frame), tickImageView_(makeTickImageView()) { setUp(); }

void CheckBox::setUp() {
  // The status starts at false rather than absent. No tick is in place yet, so this call leaves
  // the background alone, and the white is set further down.
  setStatus(false);
  auto box = frame();
  const double side = std::min(box.size.width, box.size.height);
  // A 30 by 20 frame becomes 20 by 20, its origin kept.
  box.size = {side, side};
  setFrame(box);
  tickImageView_->setFrame(bounds());
  setBackgroundColor(ui::Color::white());
  layer().cornerRadius = kBoxCornerRadius;
  layer().masksToBounds = true;
  layer().borderWidth = kBoxBorderWidth;
  applyBorderColor();
}

void CheckBox::setStatus(std::optional<bool> status) {
  status_ = status;
  updateStatus();
}

void CheckBox::updateStatus() {
  const bool ticked = status_.value_or(false);
  if (ticked && !isTickShown()) {
    addSubview(tickImageView_);
    tickImageView_->setCenter({bounds().midX(), bounds().midY()});
    setBackgroundColor(boxTint());
  } else if (!ticked && isTickShown()) {
    tickImageView_->removeFromSuperview();
    setBackgroundColor(ui::Color::white());
  }
}

bool CheckBox::isTickShown() const {
  return std::find(subviews().begin(), subviews().end(), tickImageView_) != subviews().end();
}

void CheckBox::traitCollectionDidChange(const ui::TraitCollection& previous) {
  View::traitCollectionDidChange(previous);
  applyBorderColor();
}

// A layer colour is fixed: it does not follow the appearance as the background does.
void CheckBox::applyBorderColor() { layer().borderColor = boxTint().resolved(traitCollection()); }

}  // namespace searchkit
