#pragma once

#include <optional>
#include <string>

namespace platform::ui {
class Label;
class View;
}  // namespace platform::ui

namespace searchkit {

// What the rows of the recent and saved search managers share.
class SearchHistoryRowStyle {
 public:
  // The kit image, round with a 10-point margin in 50 x 50, as a template in the icon tint, put
  // into the holder.
  static void addIcon(platform::ui::View& holder, const std::string& imageName);
  // The text with the searched words in bold while the search bar is active and the search text
  // holds more than blanks and line breaks; else the plain text.
  static void showText(platform::ui::Label& label, const std::string& text, bool searching,
                       const std::optional<std::string>& searchText);
};

}  // namespace searchkit
