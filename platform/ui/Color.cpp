/*
 * Holds a colour in one of three forms: plain components, the name of a pattern image, or a shared
 * provider that is asked per trait collection. Code that reads components first resolves a
 * provider down to a fixed colour, using default traits, so dynamic and fixed colours share one
 * path. Hue, saturation and brightness are not stored: they are converted to components on the way
 * in and computed again on the way out.
 */
#include "platform/ui/Color.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/AssetCatalog.h"

namespace platform::ui {

Color Color::rgba(double red, double green, double blue, double alpha) {
  Color color;
  color.components_ = {red, green, blue, alpha};
  return color;
}

Color Color::withWhite(double white, double alpha) { return rgba(white, white, white, alpha); }

Color Color::hsba(double hue, double saturation, double brightness, double alpha) {
  const double chroma = brightness * saturation;
  // Subtracting the floor wraps the hue into one turn, so 1.25 and -0.75 both act as 0.25, which
  // is sector 1.5.
  const double sector = (hue - std::floor(hue)) * 6;
  // The middle component rises and falls across neighbouring sectors. At sector 1.5 it is half the
  // chroma, so full saturation and brightness give red 0.5, green 1, blue 0.
  const double x = chroma * (1 - std::fabs(std::fmod(sector, 2) - 1));
  const double m = brightness - chroma;
  double r = 0, g = 0, b = 0;
  // A tiny negative hue can round up to a whole turn and give sector 6; the remainder brings it
  // back to the first case, red.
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
  return rgba(r + m, g + m, b + m, alpha);
}

Color Color::patternImage(std::string imageName) {
  Color color;
  color.patternImage_ = std::move(imageName);
  return color;
}

Color Color::dynamic(Provider provider) {
  Color color;
  // An empty function is not stored, which leaves a clear fixed colour, so resolving can call a
  // stored provider without checking it.
  if (provider) color.provider_ = std::make_shared<const Provider>(std::move(provider));
  return color;
}

std::optional<Color> Color::named(const std::string& name) { return AssetCatalog::shared().color(name); }

Color Color::black() { return withWhite(0); }
Color Color::white() { return withWhite(1); }
Color Color::clear() { return withWhite(0, 0); }
Color Color::gray() { return withWhite(0.5); }
Color Color::darkGray() { return withWhite(1.0 / 3.0); }
Color Color::lightGray() { return withWhite(2.0 / 3.0); }
Color Color::darkText() { return withWhite(0); }
Color Color::red() { return rgba(1, 0, 0); }
Color Color::green() { return rgba(0, 1, 0); }
Color Color::blue() { return rgba(0, 0, 1); }
Color Color::orange() { return rgba(1, 0.5, 0); }
Color Color::systemPurple() { return rgba(0.69, 0.32, 0.87); }
Color Color::systemGreen() { return rgba(0.20, 0.78, 0.35); }
Color Color::systemBlue() { return rgba(0.0, 0.48, 1.0); }

Color Color::resolved(const TraitCollection& traits) const {
  if (!provider_) return *this;
  // A provider may answer with another dynamic colour, so the same traits are applied again until
  // a fixed one comes back.
  return (*provider_)(traits).resolved(traits);
}

Color::Components Color::components() const { return resolved(TraitCollection{}).components_; }

std::optional<Color::Components> Color::rgbComponents() const {
  const auto fixed = resolved(TraitCollection{});
  if (fixed.patternImage_) return std::nullopt;
  return fixed.components_;
}

std::optional<Color::HSBComponents> Color::hsbComponents() const {
  const auto c = rgbComponents();
  if (!c) return std::nullopt;
  const double max = std::max({c->red, c->green, c->blue});
  const double min = std::min({c->red, c->green, c->blue});
  const double delta = max - min;
  HSBComponents hsb{0, max > 0 ? delta / max : 0, max, c->alpha};
  // Greys have no hue, so it stays 0; returning here also avoids dividing by a zero delta.
  if (delta <= 0) return hsb;
  double sector = 0;
  if (max == c->red) {
    // Adding 6 keeps reds that lean towards blue from going negative: red 1, green 0, blue 0.5
    // gives 5.5, not -0.5.
    sector = std::fmod((c->green - c->blue) / delta + 6, 6);
  } else if (max == c->green) {
    sector = (c->blue - c->red) / delta + 2;
  } else {
    sector = (c->red - c->green) / delta + 4;
  }
  hsb.hue = sector / 6;
  return hsb;
}

Color Color::withAlphaComponent(double alpha) const {
  if (patternImage_) return *this;
  if (!provider_) return rgba(components_.red, components_.green, components_.blue, alpha);
  // The alpha is applied after the provider answers, so the result still follows the traits. Each
  // call makes a new provider, so two results from the same dynamic colour compare unequal.
  return dynamic([provider = provider_, alpha](const TraitCollection& traits) {
    return (*provider)(traits).resolved(traits).withAlphaComponent(alpha);
  });
}

bool Color::operator==(const Color& other) const {
  if (provider_ || other.provider_) return provider_ == other.provider_;
  return components_ == other.components_ && patternImage_ == other.patternImage_;
}

}  // namespace platform::ui
