#pragma once

#include "platform/ui/Font.h"

namespace platform::ui {

// The user's preferred text size. At the default, fonts keep their own size. Any thread.
class TextSize {
 public:
  static constexpr double kDefaultBodyPointSize = 17;

  // 1 at the default size; larger for larger text.
  static double scale();
  static void setScale(double scale);
  // The point size of the body text style at the user's size.
  static double preferredBodyPointSize() { return kDefaultBodyPointSize * scale(); }
  // The font at the user's size, as the default font metrics scale it.
  static Font scaledFont(const Font& font) { return font.withSize(font.pointSize() * scale()); }
  static void reset() { setScale(1); }
};

}  // namespace platform::ui
