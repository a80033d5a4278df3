/*
 * Gives every screen colour its starting pair, which a host can then replace field by field.
 */
#include "search_ui/KSThemeConfig.h"

#include "search_ui/Utils/ColorExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

}  // namespace

// The light colour comes first in each pair: icons are 0x3D9AF0 in the light style and gray in the
// dark. KSDynamicColor has no default constructor, so a new field needs its pair here.
KSThemeConfig::KSThemeConfig()
    : viewBackgroundColor(ui::Color::white(), colorFromRGB(0x0F0F0F)),
      titleTextColor(ui::Color::black(), colorFromRGB(0xEDEDED)),
      subtitleTextColor(ui::Color::gray(), colorFromRGB(0x989898)),
      CardViewbackgroundColor(colorFromRGB(0xF1F1F1), colorFromRGB(0x242424)),
      buttonTintColor(colorFromRGB(0x3D9AF0), colorFromRGB(0xC48500)),
      iconTintColor(colorFromRGB(0x3D9AF0), ui::Color::gray()),
      separatorLineColor(colorFromRGB(0xF1F1F1), colorFromRGB(0x6A6A6A)),
      tabBarSelectedTabTextColor(ui::Color::white(), ui::Color::black()),
      tabBarNonSelectedTabTextColor(ui::Color::white(), ui::Color::white()),
      tabBarSelectionIndicatorColor(colorFromRGB(0x3D9AF0), ui::Color::white()) {}

}  // namespace searchkit
