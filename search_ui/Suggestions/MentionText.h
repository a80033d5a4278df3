#pragma once

#include <cstdint>
#include <string>

namespace searchkit {

// How the query bar's text asks for contacts: an "@" at the start or after a blank starts a
// mention, whose letters alone search up to 10 contacts; an "@" after another character (an
// address being typed) does not.
class MentionText {
 public:
  static constexpr std::int64_t kMentionContacts = 10;

  struct ContactSearch {
    std::string query;
    // -1: the current limit.
    std::int64_t count = -1;
    bool operator==(const ContactSearch&) const = default;
  };

  static ContactSearch contactSearch(const std::string& text);
  // The bar's text once a contact is mentioned: empty without a " @"; the text before the blank
  // of the first "@" and one blank when that "@" follows a blank; else as it is.
  static std::string textBeforeMention(const std::string& text);
};

}  // namespace searchkit
