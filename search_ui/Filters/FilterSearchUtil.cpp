/*
 * Narrows a list of texts to those containing a query and ranks the hits in one pass, without
 * sorting.
 */
#include "search_ui/Filters/FilterSearchUtil.h"

#include "platform/foundation/TextMatching.h"

namespace searchkit {

std::vector<std::string> FilterSearchUtil::matchingOptions(const std::vector<std::string>& options,
                                                           const std::string& query) {
  if (query.empty()) return options;
  using platform::TextMatching;
  const auto needle = TextMatching::lowercasedComposed(query);
  const auto first = TextMatching::firstCharacter(needle);
  std::vector<std::string> starters;
  std::vector<std::string> others;
  for (const auto& option : options) {
    // The rank compares first characters, not a prefix: for "an", "Alan" joins "Andes" among the
    // starters, while "Banana" comes after both.
    const auto text = TextMatching::lowercasedComposed(option);
    if (text.find(needle) == std::string::npos) continue;
    (TextMatching::firstCharacter(text) == first ? starters : others).push_back(option);
  }
  starters.insert(starters.end(), others.begin(), others.end());
  return starters;
}

}  // namespace searchkit
