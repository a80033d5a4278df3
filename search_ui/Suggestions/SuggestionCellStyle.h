#pragma once

#include <string>

namespace platform::ui {
class Button;
class TableViewCell;
class View;
}  // namespace platform::ui

namespace searchkit {

// The look every suggestion row shares: the theme's background, the settings' colour behind a
// selected row, and the round tinted icon of the recent and saved searches.
class SuggestionCellStyle {
 public:
  static void apply(platform::ui::TableViewCell& cell);
  // The kit image, round with a 10-point margin in 40 x 40, as a template in the icon tint, put
  // into the holder.
  static void addIcon(platform::ui::View& holder, const std::string& imageName);
  // The arrow that hands a contact or a recent search back to the query bar, named the way a person
  // taps it.
  static void styleAppendArrow(platform::ui::Button& button);

  static constexpr const char* kAppendButtonIdentifier = "appendButton";
};

}  // namespace searchkit
