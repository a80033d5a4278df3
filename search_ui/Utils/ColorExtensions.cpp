#include "search_ui/Utils/ColorExtensions.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Application.h"
#include "platform/ui/SystemVersion.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr int kDynamicColorSystem = 13;

struct Hsb {
  double hue = 0;
  double saturation = 0;
  double brightness = 0;
};

Hsb toHsb(const ui::Color::Components& c) {
  const double max = std::max({c.red, c.green, c.blue});
  const double min = std::min({c.red, c.green, c.blue});
  const double delta = max - min;
  Hsb hsb{0, max > 0 ? delta / max : 0, max};
  if (delta <= 0) return hsb;
  double sector = 0;
  if (max == c.red) {
    sector = std::fmod((c.green - c.blue) / delta + 6, 6);
  } else if (max == c.green) {
    sector = (c.blue - c.red) / delta + 2;
  } else {
    sector = (c.red - c.green) / delta + 4;
  }
  hsb.hue = sector / 6;
  return hsb;
}

ui::Color fromHsb(const Hsb& hsb, double alpha) {
  const double chroma = hsb.brightness * hsb.saturation;
  const double sector = hsb.hue * 6;
  const double x = chroma * (1 - std::fabs(std::fmod(sector, 2) - 1));
  const double m = hsb.brightness - chroma;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(sector) % 6) {
    case 0:
      r = chroma, g = x;
      break;
    case 1:
      r = x, g = chroma;
      break;
    case 2:
      g = chroma, b = x;
      break;
    case 3:
      g = x, b = chroma;
      break;
    case 4:
      r = x, b = chroma;
      break;
    default:
      r = chroma, b = x;
      break;
  }
  return ui::Color::rgba(r + m, g + m, b + m, alpha);
}

}  // namespace

ui::Color colorFromRGB(std::uint32_t rgb) {
  constexpr double kMax = 255.0;
  return ui::Color::rgba(((rgb >> 16) & 0xFF) / kMax, ((rgb >> 8) & 0xFF) / kMax, (rgb & 0xFF) / kMax);
}

ui::Color KSDynamicResolved(const KSDynamicColor& color) {
  if (!ui::SystemVersion::isAtLeast(kDynamicColorSystem)) return color.light;
  return ui::Color::dynamic([light = color.light, dark = color.dark](const ui::TraitCollection& traits) {
    return traits.userInterfaceStyle == ui::UserInterfaceStyle::dark ? dark : light;
  });
}

std::optional<ui::Color> adjust(const ui::Color& color, double percent) {
  const auto c = color.resolved(ui::Application::shared().traitCollection()).components();
  const double step = percent / 100;
  return ui::Color::rgba(std::min(c.red + step, 1.0), std::min(c.green + step, 1.0),
                         std::min(c.blue + step, 1.0), c.alpha);
}

ui::Color lighterColor(const ui::Color& color, double removeSaturation, double resultAlpha) {
  const auto c = color.resolved(ui::Application::shared().traitCollection()).components();
  auto hsb = toHsb(c);
  hsb.saturation = std::max(hsb.saturation - removeSaturation, 0.0);
  return fromHsb(hsb, resultAlpha == -1 ? c.alpha : resultAlpha);
}

}  // namespace searchkit
