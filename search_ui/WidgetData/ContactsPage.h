#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace searchkit {

// One page of the contacts server's reply, read as the contacts download needs it: every value is
// expected as text, and a value of another type counts as missing.
class ContactsPage {
 public:
  struct Contact {
    // -1 when the reply gives none.
    std::int64_t contactKUID = -1;
    // The reply named the contact -1 itself: not a contact to keep.
    bool isPlaceholder = false;
    // 1 when missing or beyond 8 bits; a text that is not a number reads as 0.
    std::int8_t status = 1;
    std::string contactType = "1";
    std::string firstName;
    std::string lastName;
    std::string nickName;
    std::string emailAddress;
  };

  enum class Kind {
    // No reply, or an object without keys: the server has no more contacts.
    end,
    contacts,
    // Keys, but no "contacts" list: nothing can be read from it.
    malformed,
  };

  static ContactsPage read(const std::optional<nlohmann::json>& reply);

  Kind kind() const { return kind_; }
  // The list's length, entries that are not objects included: a short page ends its list.
  std::size_t entryCount() const { return entryCount_; }
  // The object entries, in list order.
  const std::vector<Contact>& contacts() const { return contacts_; }

 private:
  Kind kind_ = Kind::end;
  std::size_t entryCount_ = 0;
  std::vector<Contact> contacts_;
};

}  // namespace searchkit
