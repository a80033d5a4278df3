#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace searchkit {

// The label takes `font` under constraint layout; from system 10 it follows the user's text size
// by itself, its font scaled to that size. Systems before 10, which would have it watch the text
// size, are below any the framework runs on.
void customFontScaleFactor(platform::ui::Label& label, const platform::ui::Font& font);
// The label's font scaled to the user's text size.
void preferredContentSizeChanged(platform::ui::Label& label);
// A round badge: background and border colours (the result images' own when absent), a border of
// 1 point, corners of half the height, contents clipped.
void createCircularView(platform::ui::Label& label, const std::optional<platform::ui::Color>& borderColor,
                        const std::optional<platform::ui::Color>& bgColor);
// The paragraph's spacing over the whole text; nothing without text.
void setLineSpacing(platform::ui::Label& label, double lineSpacing, double lineHeightMultiple);

}  // namespace searchkit
