/*
 * Copies the stretch before each match, then the replacement, and resumes the search just past the
 * match in the original text.
 */
#include "search_client/Utils/TextReplacement.h"

namespace searchclient {

std::string TextReplacement::replacingOccurrences(const std::string& text, std::string_view target,
                                                  std::string_view replacement) {
  // An empty target would match without moving the position, and the loop would not end.
  if (target.empty()) return text;
  std::string result;
  std::size_t position = 0;
  for (auto found = text.find(target); found != std::string::npos; found = text.find(target, position)) {
    result.append(text, position, found - position);
    result += replacement;
    position = found + target.size();
  }
  result.append(text, position);
  return result;
}

}  // namespace searchclient
