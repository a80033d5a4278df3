/*
 * Sets up a section title with the theme's colours and, where the host names one, a larger
 * medium-bold font. The styling runs as a main-queue task started by awakeFromNib, not in the
 * constructor.
 */
#include "search_ui/Suggestions/SuggestionSectionHeaderCellIOS11.h"

#include "platform/ui/Font.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

SuggestionSectionHeaderCellIOS11::SuggestionSectionHeaderCellIOS11()
    : TableViewHeaderFooterView(kReuseIdentifier),
      titleLabel(KSLabel::make<KSTitleLabel>(platform::ui::Rect(16, 0, 300, 50))) {
  addSubview(titleLabel);
}

void SuggestionSectionHeaderCellIOS11::awakeFromNib() {
  TableViewHeaderFooterView::awakeFromNib();
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<SuggestionSectionHeaderCellIOS11>())] {
    const auto self = weak.lock();
    if (!self) return;
    const auto theme = ThemeService::sharedInstance().theme();
    // Measured before the font is replaced: 17 points becomes 18.5. A second run would grow the
    // title again.
    const auto size = self->titleLabel->font().pointSize();
    self->titleLabel->setTextColor(theme->headerTitleColor());
    self->setBackgroundColor(theme->viewBackGroundColor());
    const auto config = KeloSearchKit::sharedInstance()->searchKitConfig();
    const auto fonts = config ? config->getFontConfig() : nullptr;
    // The colours are already set at this point, so a host without a font config still gets a
    // themed title in the label's own font.
    if (!fonts || !fonts->mediumBoldFontName) return;
    // A face name that cannot be found also leaves the font as it was.
    if (const auto font = platform::ui::Font::named(*fonts->mediumBoldFontName, size + kTitleGrowth)) {
      self->titleLabel->setFont(*font);
    }
  });
}

}  // namespace searchkit
