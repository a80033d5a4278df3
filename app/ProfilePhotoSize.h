#pragma once

#include <memory>

namespace platform::ui {
class Image;
}

namespace keyvant {

// The size a profile photo is sent and kept at: no larger than the largest screen shows it, the
// photo screen, which fits it whole into the device's screen, pixel for pixel.
class ProfilePhotoSize {
 public:
  // `picture` drawn smaller to fit the screen's pixels, its sides in proportion; as it is when it
  // fits already, or when it carries no pixels to draw from.
  static std::shared_ptr<const platform::ui::Image> fittedToScreen(std::shared_ptr<const platform::ui::Image> picture);
};

}  // namespace keyvant
