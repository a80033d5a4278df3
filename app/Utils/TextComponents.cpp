/*
 * Splits and trims text into views of the caller's buffer without copying, so the results are
 * valid only as long as that buffer.
 */
#include "app/Utils/TextComponents.h"

namespace keyvant {

std::vector<std::string_view> TextComponents::separatedBy(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const auto found = text.find(separator, start);
    if (found == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, found - start));
    // For "a," this makes start equal to the size: find then reports npos and substr still gives
    // the empty last piece.
    start = found + 1;
  }
}

std::string_view TextComponents::trimming(std::string_view text, std::string_view set) {
  const auto first = text.find_first_not_of(set);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(set) - first + 1);
}

}  // namespace keyvant
