#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ui/Color.h"
#include "search_ui/KSDynamicColor.h"
#include "search_ui/KSThemeConfig.h"

namespace searchkit {

// The opaque colour 0xRRGGBB.
platform::ui::Color colorFromRGB(std::uint32_t rgb);

// From system 13 a colour that follows the interface style (dark side for dark, light side
// otherwise); before, the light side fixed.
platform::ui::Color KSDynamicResolved(const KSDynamicColor& color);
// The same for one pair of the host's theme configuration, read at each resolution, so that a
// later change to the pair reaches colours already handed out.
platform::ui::Color KSDynamicResolved(std::shared_ptr<const KSThemeConfig> config, KSDynamicColor KSThemeConfig::*pair);

// Red, green and blue, as the colour resolves in the current appearance, each raised by
// percent / 100 and capped at 1 (no lower bound); alpha kept.
std::optional<platform::ui::Color> adjust(const platform::ui::Color& color, double percent);

// Saturation lowered by `removeSaturation` (not below 0), hue and brightness kept, alpha
// `resultAlpha` (-1 keeps the colour's own).
platform::ui::Color lighterColor(const platform::ui::Color& color, double removeSaturation,
                                 double resultAlpha);

}  // namespace searchkit
