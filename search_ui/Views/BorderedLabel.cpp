/*
 * Each setter keeps the assigned value for its getter and writes it to the layer at once, the
 * colour resolved for the traits of that moment.
 */
#include "search_ui/Views/BorderedLabel.h"

#include "platform/ui/Layer.h"

namespace searchkit {

void BorderedLabel::setBorderColor(platform::ui::Color color) {
  borderColor_ = std::move(color);
  layer().borderColor = borderColor_.resolved(traitCollection());
}

void BorderedLabel::setBorderWidth(double width) {
  borderWidth_ = width;
  layer().borderWidth = width;
}

void BorderedLabel::setCornerRadius(double radius) {
  cornerRadius_ = radius;
  layer().cornerRadius = radius;
}

}  // namespace searchkit
