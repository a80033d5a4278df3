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
  using Provider = std::function<Color(const TraitCollection&)>;

  // Clear.
  Color() = default;
  static Color rgba(double red, double green, double blue, double alpha = 1.0);
  static Color withWhite(double white, double alpha = 1.0);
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
  static Color systemBlue();
  static Color systemGreen();
  // Translucent white, for text on dark backgrounds.
  static Color lightText();
  // White in the light appearance, black in the dark one.
  static Color systemBackground();

  bool isDynamic() const { return provider_ != nullptr; }
  // A fixed colour answers itself; a dynamic one asks its provider, down to a fixed colour.
  Color resolved(const TraitCollection& traits) const;
  // The components of the colour resolved for the light appearance.
  Components components() const;
  Color withAlphaComponent(double alpha) const;

  // Fixed colours compare by components, dynamic ones by identity.
  bool operator==(const Color& other) const;

 private:
  Components components_;
  std::shared_ptr<const Provider> provider_;
};

}  // namespace platform::ui
