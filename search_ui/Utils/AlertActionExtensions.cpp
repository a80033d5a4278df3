/*
 * Dresses one action sheet row: an image from one of two sources, then the tint and title styling,
 * which are applied whichever source was used.
 */
#include "search_ui/Utils/AlertActionExtensions.h"

#include "search_ui/KeloSearchKit.h"

namespace searchkit {

namespace ui = platform::ui;

void configure(ui::AlertAction& action, const std::optional<std::string>& imageName,
               const std::shared_ptr<const ui::Image>& image, const ui::Color& imageColor, ui::TextAlignment,
               const ui::Color& textColor) {
  // A present name wins even when its lookup finds nothing; `image` stands in only for an absent
  // name. With neither, the row's image is left untouched.
  if (imageName) {
    action.setImage(ui::Image::named(*imageName, KeloSearchKit::frameworkBundle()));
  } else if (image) {
    action.setImage(image);
  }
  action.setTitleTextAlignment(ui::TextAlignment::left);
  action.setImageTintColor(imageColor);
  action.setTitleTextColor(textColor);
}

}  // namespace searchkit
