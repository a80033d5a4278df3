/*
 * Reads a picture file into grey pixels and has ZBar look for QR codes in them. Control runs from
 * the file read through the netpbm parser to the scan, and a stage that fails ends the call with
 * its own error code and an empty list. ZBar's functions are loaded once, at the first scan, into
 * a table through which the scan and the deleters make their calls.
 */
#include "platform/camera/QRCodeImageDecoder.h"

#include <zbar.h>

#include <memory>

#include "platform/camera/NetpbmImage.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/LazyLibrary.h"

namespace platform::camera {
namespace {

// The QR reader, opened when the first picture is read: it brings a window system, a video and a
// message-bus library that a start should not load.
// clang-format off
#define KEYVANT_ZBAR_FUNCTIONS(F) \
  F(image_create) F(image_destroy) F(image_first_symbol) F(image_scanner_create) F(image_scanner_destroy) \
  F(image_scanner_set_config) F(image_set_data) F(image_set_format) F(image_set_size) F(scan_image) \
  F(symbol_get_data) F(symbol_get_data_length) F(symbol_get_type) F(symbol_next)
// clang-format on

struct ZBarFunctions {
// Each pointer takes its type from the declaration in zbar.h. The same list drives the loading
// below, so a function added there gets both its member and its lookup.
#define KEYVANT_ZBAR_MEMBER(name) decltype(&zbar::zbar_##name) name = nullptr;
  KEYVANT_ZBAR_FUNCTIONS(KEYVANT_ZBAR_MEMBER)
#undef KEYVANT_ZBAR_MEMBER
};

const ZBarFunctions& zbarLibrary() {
  // Initialised once, even when several threads arrive together. The library object inside is
  // static too, so it is not destroyed when the lambda returns while the table still holds
  // pointers into it.
  static const ZBarFunctions functions = [] {
    // The major version is the interface zbar.h describes.
    static const LazyLibrary library("libzbar.so.0");
    ZBarFunctions loaded;
// For image_create this looks up the symbol "zbar_image_create" and stores it in the member
// image_create.
#define KEYVANT_ZBAR_LOAD(name) loaded.name = library.function<decltype(zbar::zbar_##name)>("zbar_" #name);
    KEYVANT_ZBAR_FUNCTIONS(KEYVANT_ZBAR_LOAD)
#undef KEYVANT_ZBAR_LOAD
    return loaded;
  }();
  return functions;
}

struct ScannerDeleter {
  void operator()(zbar::zbar_image_scanner_t* scanner) const { zbarLibrary().image_scanner_destroy(scanner); }
};
struct ImageDeleter {
  void operator()(zbar::zbar_image_t* image) const { zbarLibrary().image_destroy(image); }
};

std::vector<std::string> qrTexts(const NetpbmImage& picture) {
  std::unique_ptr<zbar::zbar_image_scanner_t, ScannerDeleter> scanner(zbarLibrary().image_scanner_create());
  // ZBAR_NONE addresses all symbologies, so this turns every kind of code off before the next line
  // turns QR back on. In the opposite order QR would end up disabled as well.
  zbarLibrary().image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  zbarLibrary().image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);

  std::unique_ptr<zbar::zbar_image_t, ImageDeleter> image(zbarLibrary().image_create());
  // Y800 is ZBar's format of one grey byte per pixel without padding, which is how the picture's
  // luminance is laid out.
  zbarLibrary().image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbarLibrary().image_set_size(image.get(), picture.width(), picture.height());
  // The picture outlives the image, which only borrows its pixels.
  zbarLibrary().image_set_data(image.get(), picture.luminance().data(), picture.luminance().size(), nullptr);

  std::vector<std::string> texts;
  // Zero means nothing was found and a negative result means the scan failed. Both give an empty
  // list, which decodeFile() reports as kNoCode.
  if (zbarLibrary().scan_image(scanner.get(), image.get()) <= 0) return texts;
  for (const auto* symbol = zbarLibrary().image_first_symbol(image.get()); symbol;
       symbol = zbarLibrary().symbol_next(symbol)) {
    if (zbarLibrary().symbol_get_type(symbol) != zbar::ZBAR_QRCODE) continue;
    // The explicit length keeps a text with a zero byte inside whole. The string is a copy because
    // the symbol's data goes away with the image on return.
    texts.emplace_back(zbarLibrary().symbol_get_data(symbol), zbarLibrary().symbol_get_data_length(symbol));
  }
  return texts;
}

// Returns the empty list itself, so a caller can set the error and leave in one statement; `error`
// may be null.
std::vector<std::string> fail(std::optional<Error>* error, int code, std::string description) {
  if (error) *error = Error::withDescription(QRCodeImageDecoder::kErrorDomain, code, std::move(description));
  return {};
}

}  // namespace

std::vector<std::string> QRCodeImageDecoder::decodeFile(const std::filesystem::path& path,
                                                        std::optional<Error>* error) {
  AtomicFile::ReadFailure failure{};
  const auto bytes = AtomicFile::read(path, AtomicFile::kDocumentBytes, &failure);
  if (!bytes) {
    return fail(error, kUnreadableFile,
                failure == AtomicFile::ReadFailure::tooLarge
                    ? path.string() + " is too large to be a picture."
                    : "Cannot read " + path.string() + ".");
  }
  const auto picture = NetpbmImage::read(*bytes);
  if (!picture) return fail(error, kUnsupportedImage, path.string() + " is not a grey or pixel map.");
  auto texts = qrTexts(*picture);
  if (texts.empty()) return fail(error, kNoCode, "No QR code in " + path.string() + ".");
  // Clears what an earlier call may have left, so an error that is set after the call belongs to
  // this file.
  if (error) error->reset();
  return texts;
}

}  // namespace platform::camera
