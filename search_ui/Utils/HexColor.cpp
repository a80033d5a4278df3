#include "search_ui/Utils/HexColor.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "platform/foundation/TextMatching.h"

namespace searchkit {

platform::ui::Color hexStringToUIColor(const std::string& hex) {
  using platform::TextMatching;
  auto digits = TextMatching::trimming(hex, platform::WhitespaceSet::whitespacesAndNewlines);
  if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
  // Six characters as a person counts them, whatever bytes they take.
  if (TextMatching::characterEnds(digits).size() != 6) return platform::ui::Color::gray();
  // The digits before the first character that is none count; no digit at all reads as zero.
  std::uint32_t rgb = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), rgb, 16);
  return platform::ui::Color::rgba(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

}  // namespace searchkit
