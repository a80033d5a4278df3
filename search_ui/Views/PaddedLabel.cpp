/*
 * Takes the insets off the drawing rectangle and adds them to the reported size, so a label given
 * its intrinsic size leaves the text its full room. With the default insets, text of 100 by 20
 * reports 116 by 26.
 */
#include "search_ui/Views/PaddedLabel.h"

#include "search_ui/ThemeService.h"

namespace searchkit {

namespace ui = platform::ui;

void PaddedLabel::drawText(ui::Rect rect) {
  setFont(ThemeService::sharedInstance().theme()->largeSubTitleFont());
  Label::drawText(ui::Rect(rect.origin.x + leftInset, rect.origin.y + topInset,
                           rect.width() - leftInset - rightInset, rect.height() - topInset - bottomInset));
}

ui::Size PaddedLabel::intrinsicContentSize() const {
  const auto size = Label::intrinsicContentSize();
  return {size.width + leftInset + rightInset, size.height + topInset + bottomInset};
}

}  // namespace searchkit
