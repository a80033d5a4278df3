// Colour texts from the host's and the kit's property lists.
#include <cmath>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/ui/Color.h"
#include "search_ui/Utils/HexColor.h"

namespace {

// A byte's share of 255, back to the byte; -1 when it is not one.
int byteOf(double component) {
  const double scaled = component * 255.0;
  const double rounded = std::round(scaled);
  if (rounded < 0 || rounded > 255 || std::fabs(scaled - rounded) > 1e-9) return -1;
  return static_cast<int>(rounded);
}

std::string hexByte(int byte, const char* digits) { return {digits[byte >> 4], digits[byte & 0xF]}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(keyvantfuzz::textOf(data, size));
  const auto color = searchkit::hexStringToUIColor(text);
  if (color.isDynamic()) std::abort();
  const auto c = color.components();
  if (c.alpha != 1.0) std::abort();
  if (color == platform::ui::Color::gray()) return 0;
  // Anything else is an opaque colour of whole bytes, and its own "#RRGGBB" reads back the same.
  const int red = byteOf(c.red);
  const int green = byteOf(c.green);
  const int blue = byteOf(c.blue);
  if (red < 0 || green < 0 || blue < 0) std::abort();
  const std::string hex = "#" + hexByte(red, "0123456789abcdef") + hexByte(green, "0123456789ABCDEF") +
                          hexByte(blue, "0123456789abcdef");
  if (!(searchkit::hexStringToUIColor(hex) == color)) std::abort();
  return 0;
}
