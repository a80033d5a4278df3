/*
 * Restyles a control by reading its current text and writing it back with the theme's attributes.
 * A label or button without text gets an empty attributed string.
 */
#include "KAnalytics/Theme/KAThemeText.h"

#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace kanalytics {

void KAThemeText::apply(platform::ui::Label& label, const platform::ui::TextAttributes& attributes) {
  label.setAttributedText(platform::ui::AttributedString(label.text().value_or(""), attributes));
}

void KAThemeText::apply(platform::ui::Button& button, const platform::ui::TextAttributes& attributes) {
  button.setAttributedTitle(platform::ui::AttributedString(button.currentTitle().value_or(""), attributes));
}

void KAThemeText::apply(platform::ui::TextView& view, const platform::ui::TextAttributes& attributes) {
  // An attribute the theme leaves unset is skipped, so the view keeps its own font or colour.
  if (attributes.font) view.setFont(attributes.font);
  if (attributes.foregroundColor) view.setTextColor(attributes.foregroundColor);
}

}  // namespace kanalytics
