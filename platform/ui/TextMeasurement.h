#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/Size.h"

namespace platform::ui {

// The size text takes when laid out in a given width, on the stand-in's fixed metrics: every
// character advances half the font's size, a line is 1.2 sizes high, and words wrap whole (a word
// wider than the width takes a line of its own). Measured from line fragment origins.
class TextMeasurement {
 public:
  static constexpr double kDefaultPointSize = 17;

  enum class Wrapping { byWord, byCharacter };

  // The first run's font sets the metrics (the system font at 17 points when it has none);
  // `lineSpacing` points lie between lines. Wrapping by character breaks a line before the first
  // character that does not fit.
  static Size boundingSize(const AttributedString& text, double width, double lineSpacing = 0,
                           Wrapping wrapping = Wrapping::byWord);
};

}  // namespace platform::ui
