/*
 * Shared styling for the settings rows: one function puts a padded, tinted icon into an image
 * view, the other sets label fonts in a block handed to the main queue.
 */
#include "search_ui/Settings/SettingsRowStyle.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ImageExtensions.h"
#include "search_ui/Utils/LabelExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kIconMargin = 15;

}  // namespace

void showSettingsIcon(ui::ImageView& imageView, const std::optional<std::string>& imageName) {
  if (!imageName) return;
  const auto image = ui::Image::named(*imageName, KeloSearchKit::frameworkBundle());
  if (!image) return;
  // The canvas grows by both margins and the image is drawn one margin in: a 24 by 24 icon gives a
  // 54 by 54 image with the icon at (15, 15).
  const auto drawn =
      drawOnLargerCanvas(*image, {2 * kIconMargin, 2 * kIconMargin}, {kIconMargin, kIconMargin});
  imageView.setImage(drawn->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate));
  imageView.setTintColor(ColorConstants::Components::IconTintColor::tintColor());
}

void applySettingsFontSizes(std::vector<std::pair<std::weak_ptr<ui::Label>, double>> sizes) {
  performUIUpdatesOnMain([sizes = std::move(sizes)] {
    for (const auto& [weak, size] : sizes) {
      // The labels are held weakly, so a row released before the block runs is skipped.
      if (const auto label = weak.lock()) customFontScaleFactor(*label, label->font().withSize(size));
    }
  });
}

}  // namespace searchkit
