/*
 * Sets up labels in independent steps: a font that follows the user's text size, a round badge
 * look and paragraph spacing. Each function changes only the label it is given.
 */
#include "search_ui/Utils/LabelExtensions.h"

#include "platform/ui/Layer.h"
#include "platform/ui/SystemVersion.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Utils/FontMetrics.h"

namespace searchkit {

namespace ui = platform::ui;

void customFontScaleFactor(ui::Label& label, const ui::Font& font) {
  constexpr int kSelfScalingSystem = 10;
  label.setTranslatesAutoresizingMaskIntoConstraints(false);
  // Set before the version check, so that an older system still gets the font, unscaled.
  label.setFont(font);
  if (!ui::SystemVersion::isAtLeast(kSelfScalingSystem)) return;
  label.setAdjustsFontForContentSizeCategory(true);
  label.setFont(FontMetrics::scaledFont(font));
}

void preferredContentSizeChanged(ui::Label& label) { label.setFont(FontMetrics::scaledFont(label.font())); }

void createCircularView(ui::Label& label, const std::optional<ui::Color>& borderColor,
                        const std::optional<ui::Color>& bgColor) {
  using Image = ColorConstants::ResultVC::ResultCell::ImageView;
  label.setBackgroundColor(bgColor.value_or(Image::BackgroundColor()));
  auto& layer = label.layer();
  layer.borderColor = borderColor.value_or(Image::BorderColor());
  layer.borderWidth = 1;
  // Taken from the frame as it is now, so the label needs its size first: 24 points high gives a
  // radius of 12.
  layer.cornerRadius = label.frame().height() / 2;
  label.setClipsToBounds(true);
}

void setLineSpacing(ui::Label& label, double lineSpacing, double lineHeightMultiple) {
  const auto text = label.attributedText();
  if (!text || text->length() == 0) return;
  auto spaced = *text;
  ui::TextAttributes paragraph;
  paragraph.extraLineSpacing = lineSpacing;
  // The names cross here: the attribute called lineSpacing takes the height multiple, and
  // extraLineSpacing the added space.
  paragraph.lineSpacing = lineHeightMultiple;
  spaced.addAttributes(paragraph, {0, spaced.length()});
  label.setAttributedText(spaced);
}

}  // namespace searchkit
