/*
 * Shrinks a picture to the device's screen by comparing both in pixels, and hands back the
 * original when there is nothing to shrink or to draw.
 */
#include "app/ProfilePhotoSize.h"

#include <algorithm>

#include "platform/images/ImageDrawing.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"

namespace keyvant {

namespace ui = platform::ui;

std::shared_ptr<const ui::Image> ProfilePhotoSize::fittedToScreen(std::shared_ptr<const ui::Image> picture) {
  if (!picture) return picture;
  const auto& device = ui::Application::shared().device();
  const double scale = picture->scale();
  const ui::Size pixels{picture->size().width * scale, picture->size().height * scale};
  const ui::Size screen{device.screenSize.width * device.screenScale, device.screenSize.height * device.screenScale};
  // Keeps the divisions below from a zero side.
  if (pixels.width <= 0 || pixels.height <= 0) return picture;
  // The tighter side decides: 4000 x 3000 pixels on a 1000 x 2000 screen give min(1, 0.25, 0.67) =
  // 0.25, so 1000 x 750.
  const double factor = std::min({1.0, screen.width / pixels.width, screen.height / pixels.height});
  if (factor >= 1) return picture;
  const ui::Size fitted{picture->size().width * factor, picture->size().height * factor};
  auto drawn = platform::images::ImageDrawing::draw(*picture, fitted, scale, {{0, 0}, fitted});
  // A picture without pixels to draw from draws blank: it goes as it came.
  return drawn && !drawn->data().empty() ? drawn : picture;
}

}  // namespace keyvant
