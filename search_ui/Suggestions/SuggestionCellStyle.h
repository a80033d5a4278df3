#pragma once

#include <string>

namespace platform::ui {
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
};

}  // namespace searchkit
