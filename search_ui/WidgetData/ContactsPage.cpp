/*
 * Turns one raw contacts reply into typed records and tells a usable page from an end or a
 * malformed reply. read() judges the outer shape, then contactFrom() fills a record from each
 * object entry. Missing or ill-formed fields fall back to defaults, so they reject neither the
 * contact nor the page.
 */
#include "search_ui/WidgetData/ContactsPage.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

namespace searchkit {
namespace {

constexpr const char* kContactsList = "contacts";

std::optional<std::string> text(const nlohmann::json& contact, const char* key) {
  const auto found = contact.find(key);
  if (found == contact.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// Base-10 with an optional sign, nothing else; 0 for anything that is not such a number.
std::int64_t number(const std::string& text) {
  // from_chars takes a minus but no plus, so the plus is cut off first; "+-5" would then pass as
  // -5 and is refused. "12a", "" and values beyond 64 bits give 0.
  auto digits = std::string_view(text);
  if (digits.starts_with('+')) {
    digits.remove_prefix(1);
    if (digits.starts_with('-')) return 0;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 0;
  return value;
}

ContactsPage::Contact contactFrom(const nlohmann::json& entry) {
  ContactsPage::Contact contact;
  if (const auto id = text(entry, "contact_kuid")) {
    contact.contactKUID = number(*id);
    contact.isPlaceholder = contact.contactKUID == -1;
  }
  if (const auto status = text(entry, "status")) {
    const auto value = number(*status);
    // "300" does not fit, so the default 1 stays; "abc" reads as 0 and is stored.
    if (value >= std::numeric_limits<std::int8_t>::min() && value <= std::numeric_limits<std::int8_t>::max()) {
      contact.status = static_cast<std::int8_t>(value);
    }
  }
  contact.contactType = text(entry, "contact_type").value_or("1");
  contact.firstName = text(entry, "first_name").value_or("");
  contact.lastName = text(entry, "last_name").value_or("");
  contact.nickName = text(entry, "nick_name").value_or("");
  contact.emailAddress = text(entry, "email_id").value_or("");
  return contact;
}

}  // namespace

ContactsPage ContactsPage::read(const std::optional<nlohmann::json>& reply) {
  ContactsPage page;
  // An empty array is not an end: it falls through to malformed, as it is no object.
  if (!reply || (reply->is_object() && reply->empty()) || reply->is_null()) return page;
  const auto list = reply->is_object() ? reply->find(kContactsList) : reply->end();
  if (!reply->is_object() || list == reply->end() || !list->is_array()) {
    page.kind_ = Kind::malformed;
    return page;
  }
  page.kind_ = Kind::contacts;
  page.entryCount_ = list->size();
  for (const auto& entry : *list) {
    if (entry.is_object()) page.contacts_.push_back(contactFrom(entry));
  }
  return page;
}

}  // namespace searchkit
