/*
 * Creates the immutable images that the rest of the UI shares, from a name, a size, encoded bytes
 * or another image. Lookups by name try the asset catalog first and then the bundle's files.
 * Variants are built as new objects and adjusted before they are returned as const, so the source
 * image never changes.
 */
#include "platform/ui/Image.h"

#include <utility>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/ImageDecoding.h"

namespace platform::ui {
namespace {

// Tried in this order, so a readable PNG wins over a JPEG of the same name.
constexpr const char* kResourceTypes[] = {"png", "jpg"};

}  // namespace

Image::Image(PrivateTag, std::optional<std::string> name, Size size, double scale, Data data)
    : name_(std::move(name)), size_(size), scale_(scale), data_(std::move(data)) {}

std::shared_ptr<const Image> Image::make(std::string name, Size size, double scale) {
  return std::make_shared<const Image>(PrivateTag{}, std::move(name), size, scale, Data{});
}

std::shared_ptr<const Image> Image::bitmap(Size size, double scale) {
  return std::make_shared<const Image>(PrivateTag{}, std::nullopt, size, scale, Data{});
}

std::shared_ptr<const Image> Image::named(const std::string& name) { return named(name, Bundle::main()); }

std::shared_ptr<const Image> Image::named(const std::string& name, const Bundle& bundle) {
  if (name.empty()) return nullptr;
  if (auto image = AssetCatalog::shared().image(name)) return image;
  for (const char* type : kResourceTypes) {
    auto path = bundle.pathForResource(name, type);
    if (!path) continue;
    const auto contents = AtomicFile::read(*path, AtomicFile::kDocumentBytes);
    // An unreadable file doesn't end the search; the next type is still tried.
    if (!contents) continue;
    auto bytes = dataFromString(*contents);
    // Read before the bytes are moved into the image. A file whose size can't be decoded still
    // gives an image, with the default size, whereas fromData returns null for such bytes.
    const Size size = decodedImageSize(bytes).value_or(Size{});
    return std::make_shared<const Image>(PrivateTag{}, name, size, 1.0, std::move(bytes));
  }
  return nullptr;
}

std::shared_ptr<const Image> Image::fromData(Data data) {
  const auto size = decodedImageSize(data);
  if (!size) return nullptr;
  return std::make_shared<const Image>(PrivateTag{}, std::nullopt, *size, 1.0, std::move(data));
}

// Only empty data is refused; the bytes aren't decoded, and the given size and scale are taken as
// they are.
std::shared_ptr<const Image> Image::fromData(Data data, Size size, double scale) {
  if (data.empty()) return nullptr;
  return std::make_shared<const Image>(PrivateTag{}, std::nullopt, size, scale, std::move(data));
}

std::shared_ptr<const Image> Image::withRenderingMode(ImageRenderingMode mode) const {
  // The copy is made non-const so that its mode can be set before it is shared.
  auto copy = std::make_shared<Image>(*this);
  copy->renderingMode_ = mode;
  return copy;
}

std::shared_ptr<const Image> Image::copyingBitmap(const Image& source, double scale, ImageOrientation orientation) {
  // A scale that is no size keeps the source's, as the platform does.
  if (!(scale > 0)) scale = source.scale_;
  // Keeps the pixel count the same: 100 by 50 points at scale 2 is 200 by 100 pixels, so at scale
  // 1 the copy measures 200 by 100 points.
  const double pixelsPerPoint = source.scale_ / scale;
  auto copy = std::make_shared<Image>(
      PrivateTag{}, std::nullopt,
      Size{source.size_.width * pixelsPerPoint, source.size_.height * pixelsPerPoint}, scale, source.data_);
  copy->orientation_ = orientation;
  return copy;
}

std::shared_ptr<const Image> Image::drawnWithInset(std::shared_ptr<const Image> source, double inset) {
  if (!source) return nullptr;
  // The inset counts on both sides: a 20 by 10 source with inset 3 gives a 26 by 16 canvas.
  const Size canvas{source->size().width + 2 * inset, source->size().height + 2 * inset};
  auto drawing = std::make_shared<Image>(PrivateTag{}, std::nullopt, canvas, source->scale(), Data{});
  // Moved only after its size and scale have been read; the drawing then shares ownership of its
  // source.
  drawing->insetSource_ = std::move(source);
  drawing->inset_ = inset;
  return drawing;
}

}  // namespace platform::ui
