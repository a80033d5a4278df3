/*
 * Sets the label's colour and font in one pass, taking the size from the theme and the typeface
 * from the search kit's configuration, which may be absent.
 */
#include "search_ui/SearchResults/KSMultiPortalTitleLabel.h"

#include "platform/ui/Font.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/LabelExtensions.h"

namespace searchkit {

void KSMultiPortalTitleLabel::setupLabel() {
  setTextColor(ColorConstants::Components::buttonTintColor::tintColor());
  const auto titleFont = ThemeService::sharedInstance().theme()->titleFont();
  const auto config = KeloSearchKit::sharedInstance()->searchKitConfig();
  const auto fonts = config ? config->getFontConfig() : nullptr;
  const std::string name = fonts && fonts->mediumBoldFontName ? *fonts->mediumBoldFontName : std::string();
  // Where no font is found by the name, the theme's title font is used at its own size, without
  // the growth. Otherwise 17 points become 18.5.
  customFontScaleFactor(
      *this, platform::ui::Font::named(name, titleFont.pointSize() + kTitleGrowth).value_or(titleFont));
}

}  // namespace searchkit
