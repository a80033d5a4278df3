#include "platform/camera/QRCodeImageDecoder.h"

#include <zbar.h>

#include <memory>

#include "platform/camera/NetpbmImage.h"
#include "platform/foundation/AtomicFile.h"

namespace platform::camera {
namespace {

struct ScannerDeleter {
  void operator()(zbar::zbar_image_scanner_t* scanner) const { zbar::zbar_image_scanner_destroy(scanner); }
};
struct ImageDeleter {
  void operator()(zbar::zbar_image_t* image) const { zbar::zbar_image_destroy(image); }
};

std::vector<std::string> qrTexts(const NetpbmImage& picture) {
  std::unique_ptr<zbar::zbar_image_scanner_t, ScannerDeleter> scanner(zbar::zbar_image_scanner_create());
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);

  std::unique_ptr<zbar::zbar_image_t, ImageDeleter> image(zbar::zbar_image_create());
  zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image.get(), picture.width(), picture.height());
  // The picture outlives the image, which only borrows its pixels.
  zbar::zbar_image_set_data(image.get(), picture.luminance().data(), picture.luminance().size(), nullptr);

  std::vector<std::string> texts;
  if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0) return texts;
  for (const auto* symbol = zbar::zbar_image_first_symbol(image.get()); symbol;
       symbol = zbar::zbar_symbol_next(symbol)) {
    if (zbar::zbar_symbol_get_type(symbol) != zbar::ZBAR_QRCODE) continue;
    texts.emplace_back(zbar::zbar_symbol_get_data(symbol), zbar::zbar_symbol_get_data_length(symbol));
  }
  return texts;
}

std::vector<std::string> fail(std::optional<Error>* error, int code, std::string description) {
  if (error) *error = Error::withDescription(QRCodeImageDecoder::kErrorDomain, code, std::move(description));
  return {};
}

}  // namespace

std::vector<std::string> QRCodeImageDecoder::decodeFile(const std::filesystem::path& path,
                                                        std::optional<Error>* error) {
  const auto bytes = AtomicFile::read(path);
  if (!bytes) return fail(error, kUnreadableFile, "Cannot read " + path.string() + ".");
  const auto picture = NetpbmImage::read(*bytes);
  if (!picture) return fail(error, kUnsupportedImage, path.string() + " is not a grey or pixel map.");
  auto texts = qrTexts(*picture);
  if (texts.empty()) return fail(error, kNoCode, "No QR code in " + path.string() + ".");
  if (error) error->reset();
  return texts;
}

}  // namespace platform::camera
