#include "search_ui/Utils/HexColor.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace searchkit {
namespace {

bool isBlank(unsigned char c) { return std::isspace(c) != 0; }

}  // namespace

platform::ui::Color hexStringToUIColor(const std::string& hex) {
  std::size_t first = 0;
  std::size_t last = hex.size();
  while (first < last && isBlank(hex[first])) ++first;
  while (last > first && isBlank(hex[last - 1])) --last;
  std::string_view digits(hex.data() + first, last - first);
  if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
  std::uint32_t rgb = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), rgb, 16);
  if (digits.size() != 6 || error != std::errc() || end != digits.data() + digits.size()) {
    return platform::ui::Color::gray();
  }
  return platform::ui::Color::rgba(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

}  // namespace searchkit
