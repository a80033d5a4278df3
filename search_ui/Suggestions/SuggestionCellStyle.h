#pragma once

namespace platform::ui {
class TableViewCell;
}

namespace searchkit {

// The look every suggestion row shares: the theme's background.
class SuggestionCellStyle {
 public:
  static void apply(platform::ui::TableViewCell& cell);
};

}  // namespace searchkit
