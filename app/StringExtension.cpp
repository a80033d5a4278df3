/*
 * Text helpers that build and return a new string and leave the input as it was.
 */
#include "app/StringExtension.h"

#include <algorithm>
#include <cstddef>

#include "app/Utils/UnicodeText.h"

namespace keyvant {

std::string StringExtension::removingSpaces(std::string_view text) {
  std::string trimmed(UnicodeText::trimming(text, &UnicodeText::isWhitespaceOrNewline));
  // Only the plain space goes: "a b\tc" becomes "ab\tc".
  std::erase(trimmed, ' ');
  return trimmed;
}

std::string StringExtension::separate(std::string_view text, int every, std::string_view separator) {
  if (every <= 0) return std::string(text);
  std::string separated;
  const auto characters = UnicodeText::characters(text);
  for (std::size_t position = 0; position < characters.size(); ++position) {
    // Position 0 is excluded so the result never opens with a separator: "12345" every 2 gets one
    // before positions 2 and 4.
    if (position > 0 && position % static_cast<std::size_t>(every) == 0) separated += separator;
    separated += characters[position];
  }
  return separated;
}

}  // namespace keyvant
