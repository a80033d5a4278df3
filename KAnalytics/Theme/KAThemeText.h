#pragma once

#include "platform/ui/TextAttributes.h"

namespace platform::ui {
class Button;
class Label;
class TextView;
}  // namespace platform::ui

namespace kanalytics {

// How a theme's text attributes reach a control: its current text again, as attributed text with
// those attributes (a button's as its normal-state title).
class KAThemeText {
 public:
  static void apply(platform::ui::Label& label, const platform::ui::TextAttributes& attributes);
  static void apply(platform::ui::Button& button, const platform::ui::TextAttributes& attributes);
  // A text view keeps plain text: it takes the attributes' font and colour.
  static void apply(platform::ui::TextView& view, const platform::ui::TextAttributes& attributes);
};

}  // namespace kanalytics
