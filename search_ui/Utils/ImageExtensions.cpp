/*
 * Loads numbered image series and redraws images at other sizes. The redrawing functions share one
 * drawing call, which takes a canvas size, a scale and the rectangle the image fills, and they
 * differ in how they work these out. Resizing draws at the screen's scale, while enlarging the
 * canvas keeps the image's own.
 */
#include "search_ui/Utils/ImageExtensions.h"

#include "platform/graphics/SystemSymbols.h"
#include "platform/images/ImageDrawing.h"
#include "platform/ui/Application.h"
#include "search_ui/KeloSearchKit.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

double screenScale() { return ui::Application::shared().device().screenScale; }

}  // namespace

std::vector<std::shared_ptr<const ui::Image>> createImageArray(int total, const std::string& imagePrefix) {
  std::vector<std::shared_ptr<const ui::Image>> images;
  const auto bundle = KeloSearchKit::frameworkBundle();
  // Numbers start at 1 and missing ones are skipped, so the result may be shorter than `total`:
  // with 3 missing out of 4, it holds 1, 2 and 4 in that order.
  for (int n = 1; n <= total; ++n) {
    // The bundle finds "<prefix>-<n>.png" by the name without its type.
    if (auto image = ui::Image::named(imagePrefix + "-" + std::to_string(n), bundle)) {
      images.push_back(std::move(image));
    }
  }
  return images;
}

std::shared_ptr<const ui::Image> scaleImageToSize(const ui::Image& image, ui::Size size) {
  // The image fills the whole size, so its proportions change when the two shapes differ.
  return platform::images::ImageDrawing::draw(image, size, screenScale(), {{0, 0}, size});
}

std::shared_ptr<const ui::Image> drawOnLargerCanvas(const ui::Image& image, ui::Size extra, ui::Point at) {
  const auto size = image.size();
  // The image keeps its size: 20 by 20 with 10 by 4 extra, placed at (5, 2), sits centred on a 30
  // by 24 canvas.
  return platform::images::ImageDrawing::draw(image, {size.width + extra.width, size.height + extra.height},
                                              image.scale(), {at, size});
}

std::shared_ptr<const ui::Image> scaleImageToAspectFill(const ui::Image& image, ui::Size size) {
  const ui::Size from = image.size();
  // Without positive sides there is no usable ratio to compute, so the image is drawn straight
  // into `size`.
  if (from.width <= 0 || from.height <= 0 || size.width <= 0 || size.height <= 0) {
    return platform::images::ImageDrawing::draw(image, size, screenScale(), {{0, 0}, size});
  }
  const bool relativelyWider = from.width / from.height > size.width / size.height;
  // The side that needs the greater enlargement sets the factor, so the canvas is covered: 200 by
  // 100 into 50 by 50 takes 50 / 100 = 0.5 and becomes 100 by 50.
  const double factor = relativelyWider ? size.height / from.height : size.width / from.width;
  const ui::Size scaled{from.width * factor, from.height * factor};
  // Centring makes the offset negative on the overflowing side: (50 - 100) / 2 = -25, so 25 points
  // fall outside the canvas at each end.
  const ui::Rect drawn{(size.width - scaled.width) / 2, (size.height - scaled.height) / 2, scaled.width,
                       scaled.height};
  return platform::images::ImageDrawing::draw(image, size, screenScale(), drawn);
}

std::shared_ptr<const ui::Image> imageFromSystemItem(ui::BarButtonSystemItem systemItem) {
  return platform::graphics::barButtonSystemItemImage(systemItem);
}

}  // namespace searchkit
