/*
 * Builds initials by splitting a text at spaces and taking characters from the pieces.
 */
#include "search_ui/Models/ViewModel/StringIconName.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/foundation/TextMatching.h"

namespace searchkit {
namespace {

// The views point into the caller's text and must not outlive it. Repeated spaces give no empty
// words: " ann  lee" yields "ann" and "lee", hence "AL".
std::vector<std::string_view> wordsBetweenSpaces(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = std::min(text.find(' ', start), text.size());
    if (end > start) words.push_back(text.substr(start, end - start));
    // After the last word this passes the text's size and ends the loop.
    start = end + 1;
  }
  return words;
}

}  // namespace

std::string iConName(const std::string& text) {
  using platform::TextMatching;
  const auto words = wordsBetweenSpaces(text);
  if (words.size() < 2) return TextMatching::uppercased(TextMatching::firstCharacters(text, 2));
  std::string initials(TextMatching::firstCharacter(words[0]));
  initials += TextMatching::firstCharacter(words[1]);
  return TextMatching::uppercased(initials);
}

}  // namespace searchkit
