// Picture bytes (a picked photo, a downloaded one) encoded again as JPEG for the photo upload.
#include "fuzz/FuzzInput.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageJPEGEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = platform::ui::Image::fromData(keyvantfuzz::dataOf(data, size));
  if (image) platform::ui::jpegData(*image, 1.0);
  return 0;
}
