#include "search_ui/KSThemeConfig.h"

#include <cstdint>

namespace searchkit {
namespace {

namespace ui = platform::ui;

// An opaque colour written as 0xRRGGBB.
ui::Color hex(std::uint32_t rgb) {
  constexpr double kMax = 255.0;
  return ui::Color::rgba(((rgb >> 16) & 0xFF) / kMax, ((rgb >> 8) & 0xFF) / kMax, (rgb & 0xFF) / kMax);
}

}  // namespace

KSThemeConfig::KSThemeConfig()
    : viewBackgroundColor(ui::Color::white(), hex(0x0F0F0F)),
      titleTextColor(ui::Color::black(), hex(0xEDEDED)),
      subtitleTextColor(ui::Color::gray(), hex(0x989898)),
      CardViewbackgroundColor(hex(0xF1F1F1), hex(0x242424)),
      buttonTintColor(hex(0x3D9AF0), hex(0xC48500)),
      iconTintColor(hex(0x3D9AF0), ui::Color::gray()),
      separatorLineColor(hex(0xF1F1F1), hex(0x6A6A6A)),
      tabBarSelectedTabTextColor(ui::Color::white(), ui::Color::black()),
      tabBarNonSelectedTabTextColor(ui::Color::white(), ui::Color::white()),
      tabBarSelectionIndicatorColor(hex(0x3D9AF0), ui::Color::white()) {}

}  // namespace searchkit
