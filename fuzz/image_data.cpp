// A photo or an image downloaded as bytes: only a whole PNG or JPEG decodes.
#include "fuzz/FuzzInput.h"
#include "platform/ui/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ui::Image::fromData(keyvantfuzz::dataOf(data, size));
  return 0;
}
