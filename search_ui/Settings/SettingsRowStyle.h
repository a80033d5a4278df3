#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace searchkit {

// The width the settings rows are laid out for in their nibs.
inline constexpr double kSettingsRowWidth = 375;

// The settings rows' icon: the framework image of that name with an empty margin of 15 points on
// every side, as a template tinted with the icon tint. No name, or no such image, changes nothing.
void showSettingsIcon(platform::ui::ImageView& imageView, const std::optional<std::string>& imageName);

// On the next turn of the main queue each label still there keeps its font family at the size
// given, following the user's text size.
void applySettingsFontSizes(std::vector<std::pair<std::weak_ptr<platform::ui::Label>, double>> sizes);

}  // namespace searchkit
