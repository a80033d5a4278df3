/*
 * Gathers the colours and padded icons that the filter headers and rows share. The colours come
 * straight from the kit's constants, while both icons go through paddedTemplate, which builds a
 * new image on each call.
 */
#include "search_ui/Views/FilterVCViews/FilterVCViewStyle.h"

#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Utils/ImageExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

// Template mode lets the image view's tint colour the icon. A name missing from the bundle gives
// null before anything is drawn.
std::shared_ptr<const ui::Image> paddedTemplate(const char* name, ui::Size extra, ui::Point at) {
  const auto image = ui::Image::named(name, KeloSearchKit::frameworkBundle());
  if (!image) return nullptr;
  return drawOnLargerCanvas(*image, extra, at)->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
}

}  // namespace

ui::Color FilterVCViewStyle::accent() { return ColorConstants::Components::buttonTintColor::tintColor(); }

ui::Color FilterVCViewStyle::headerBackground() {
  return ColorConstants::FilterVC::HeaderView::BackgroundColor();
}

ui::Color FilterVCViewStyle::separator() {
  return ColorConstants::Components::SeparatorLine::BackgroundColor();
}

std::shared_ptr<const ui::Image> FilterVCViewStyle::arrow(bool expanded) {
  // A 16 by 16 icon becomes 46 by 46, with 15 on each side.
  return paddedTemplate(expanded ? "searchsdk-filter-up" : "searchsdk-filter-down", {30, 30}, {15, 15});
}

std::shared_ptr<const ui::Image> FilterVCViewStyle::tick() {
  // Leaves 20 on the left, 12 on the right and 12 above and below, so the tick sits right of
  // centre.
  return paddedTemplate("searchsdk-selection", {32, 24}, {20, 12});
}

}  // namespace searchkit
