#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/ui/Size.h"

namespace platform {
class Bundle;
}

namespace platform::ui {

enum class ImageRenderingMode { automatic, alwaysOriginal, alwaysTemplate };
// How the bitmap is turned when drawn.
enum class ImageOrientation { up, down, left, right, upMirrored, downMirrored, leftMirrored, rightMirrored };

// An image kept as data: its name, size, scale and rendering mode, and the encoded bytes when it
// came from a file or from data. Images are immutable and shared.
class Image {
 public:
  struct PrivateTag {
    explicit PrivateTag() = default;
  };

  // An image the app registers in the asset catalog or draws itself.
  static std::shared_ptr<const Image> make(std::string name, Size size, double scale = 1.0);
  // A bitmap the app drew, kept as its size in points and its scale; it has no name and no bytes.
  static std::shared_ptr<const Image> bitmap(Size size, double scale);
  // The asset catalog's image of that name, else "<name>.png" or "<name>.jpg" among the main
  // bundle's resources; absent when there is neither.
  static std::shared_ptr<const Image> named(const std::string& name);
  // The same lookup in `bundle` instead of the main bundle.
  static std::shared_ptr<const Image> named(const std::string& name, const Bundle& bundle);
  // Keeps the bytes of a whole PNG or JPEG image, with its pixel size; absent for any other bytes
  // and for an image larger than a screen shows, which is refused from its header. Checking the
  // pixels costs time in proportion to them: callers decode photos off the main queue.
  static std::shared_ptr<const Image> fromData(Data data);
  // Encoded bytes whose size and scale the caller knows, as for a bitmap it drew.
  static std::shared_ptr<const Image> fromData(Data data, Size size, double scale);

  const std::optional<std::string>& name() const { return name_; }
  Size size() const { return size_; }
  double scale() const { return scale_; }
  ImageRenderingMode renderingMode() const { return renderingMode_; }
  const Data& data() const { return data_; }

  ImageOrientation imageOrientation() const { return orientation_; }

  std::shared_ptr<const Image> withRenderingMode(ImageRenderingMode mode) const;
  // A new image of `source`'s bitmap (its bytes and pixels) at `scale` and `orientation`; its size
  // in points follows the scale. No name and no rendering mode are kept.
  static std::shared_ptr<const Image> copyingBitmap(const Image& source, double scale,
                                                    ImageOrientation orientation);

  // `source` drawn at (inset, inset) on a transparent canvas larger by `inset` on every side, at
  // the source's own scale; the drawing is kept as its source and inset. Absent without a source.
  static std::shared_ptr<const Image> drawnWithInset(std::shared_ptr<const Image> source, double inset);
  // What an inset drawing was drawn from; empty for any other image.
  const std::shared_ptr<const Image>& insetSource() const { return insetSource_; }
  double inset() const { return inset_; }

  Image(PrivateTag, std::optional<std::string> name, Size size, double scale, Data data);

 private:
  std::optional<std::string> name_;
  Size size_;
  double scale_ = 1.0;
  ImageRenderingMode renderingMode_ = ImageRenderingMode::automatic;
  ImageOrientation orientation_ = ImageOrientation::up;
  Data data_;
  std::shared_ptr<const Image> insetSource_;
  double inset_ = 0;
};

}  // namespace platform::ui
