#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TraitCollection.h"

namespace platform::ui {

// A colour: fixed RGBA components, or a dynamic colour that picks a colour for each trait
// collection (light and dark appearance).
class Color {
 public:
  struct Components {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    bool operator==(const Components&) const = default;
  };
  struct HSBComponents {
    double hue = 0;  // 0 to 1
    double saturation = 0;
    double brightness = 0;
    double alpha = 0;
  };
  using Provider = std::function<Color(const TraitCollection&)>;

  // Clear.
  Color() = default;
  static Color rgba(double red, double green, double blue, double alpha = 1.0);
  static Color withWhite(double white, double alpha = 1.0);
  // Hue wraps at 1; a sector beyond the sixth counts as the first.
  static Color hsba(double hue, double saturation, double brightness, double alpha = 1.0);
  // A colour that paints an image, so it has no red, green and blue to read.
  static Color patternImage(std::string imageName);
  static Color dynamic(Provider provider);
  // The app's colour of that name (see AssetCatalog); absent when the app has none.
  static std::optional<Color> named(const std::string& name);

  static Color black();
  static Color white();
  static Color clear();
  static Color gray();
  static Color darkGray();
  static Color lightGray();
  static Color darkText();
  static Color red();
  static Color green();
  static Color blue();
  static Color orange();
  static Color systemPurple();
  static Color systemGreen();
  static Color systemBlue();

  bool isDynamic() const { return provider_ != nullptr; }
  // A fixed colour answers itself; a dynamic one asks its provider, down to a fixed colour.
  Color resolved(const TraitCollection& traits) const;
  // The components of the colour resolved for the light appearance.
  Components components() const;
  // Absent for a pattern colour.
  std::optional<Components> rgbComponents() const;
  std::optional<HSBComponents> hsbComponents() const;
  Color withAlphaComponent(double alpha) const;

  // Fixed colours compare by components, dynamic ones by identity.
  bool operator==(const Color& other) const;

 private:
  Components components_;
  std::optional<std::string> patternImage_;
  std::shared_ptr<const Provider> provider_;
};

}  // namespace platform::ui
