#include "search_ui/Suggestions/MentionText.h"

namespace searchkit {

MentionText::ContactSearch MentionText::contactSearch(const std::string& text) {
  const auto at = text.find('@');
  if (at == std::string::npos) return {text, -1};
  if (at == 0 || text[at - 1] == ' ') return {text.substr(at + 1), kMentionContacts};
  return {text, -1};
}

std::string MentionText::textBeforeMention(const std::string& text) {
  if (text.find(" @") == std::string::npos) return {};
  const auto at = text.find('@');
  // An "@" that opens the text has nothing before it: the text stays, as after any other character.
  if (at == 0 || text[at - 1] != ' ') return text;
  return text.substr(0, at - 1) + " ";
}

}  // namespace searchkit
