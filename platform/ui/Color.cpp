#include "platform/ui/Color.h"

#include <utility>

#include "platform/ui/AssetCatalog.h"

namespace platform::ui {

Color Color::rgba(double red, double green, double blue, double alpha) {
  Color color;
  color.components_ = {red, green, blue, alpha};
  return color;
}

Color Color::withWhite(double white, double alpha) { return rgba(white, white, white, alpha); }

Color Color::dynamic(Provider provider) {
  Color color;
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
Color Color::systemBlue() { return rgba(0.0, 0.48, 1.0); }
Color Color::systemGreen() { return rgba(0.2, 0.78, 0.35); }
Color Color::lightText() { return withWhite(1, 0.6); }
Color Color::systemBackground() {
  static const Color background = dynamic([](const TraitCollection& traits) {
    return traits.userInterfaceStyle == UserInterfaceStyle::dark ? black() : white();
  });
  return background;
}

Color Color::resolved(const TraitCollection& traits) const {
  if (!provider_) return *this;
  return (*provider_)(traits).resolved(traits);
}

Color::Components Color::components() const { return resolved(TraitCollection{}).components_; }

Color Color::withAlphaComponent(double alpha) const {
  if (!provider_) return rgba(components_.red, components_.green, components_.blue, alpha);
  return dynamic([provider = provider_, alpha](const TraitCollection& traits) {
    return (*provider)(traits).resolved(traits).withAlphaComponent(alpha);
  });
}

bool Color::operator==(const Color& other) const {
  if (provider_ || other.provider_) return provider_ == other.provider_;
  return components_ == other.components_;
}

}  // namespace platform::ui
