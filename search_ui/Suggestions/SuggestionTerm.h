#pragma once

#include <cstdint>
#include <string>

namespace platform::ui {
class Label;
}

namespace searchkit {

// What the suggestion rows mark and where their photos come from.
class SuggestionTerm {
 public:
  // The query bar's text, trimmed of blanks and line breaks at both ends.
  static std::string typed();
  // The part of a term that names a contact: without its "@"s when it starts with one, whole when
  // it ends with one, else with each " @" made one blank.
  static std::string contactTerm(const std::string& term);
  // `text` in the label with the term's words in the bold face of the label's font; plain text for
  // an empty term, and no text for one the highlighter cannot mark.
  static void show(platform::ui::Label& label, const std::string& text, const std::string& term);
  // The contacts host's thumbnail address of the user.
  static std::string photoURL(std::int64_t kuid);
};

}  // namespace searchkit
