/*
 * Creates the account row, writing the required details directly and the optional texts only when
 * they are given.
 */
#include "search_ui/DataStore/UserAccounts.h"

namespace searchkit {

std::shared_ptr<UserAccounts> UserAccounts::make(
    std::int64_t kuid, const std::string& email, std::optional<std::int64_t> koid,
    const std::optional<std::string>& displayName, const std::optional<std::string>& firstName,
    const std::optional<std::string>& lastName, const std::string& gender,
    const std::optional<std::string>& country, const std::optional<std::string>& timezone,
    const std::optional<std::string>& language, platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  if (!row) return nullptr;
  row->setValue("kuid", kuid);
  row->setValue("email", email);
  // The attribute is a number, so absence is coded in the value: no id is stored as -1, while an
  // id of 42 is stored as 42.
  row->setValue("koid", koid.value_or(-1));
  row->setText("display_name", displayName);
  row->setText("first_name", firstName);
  row->setText("last_name", lastName);
  // Not optional, unlike the texts around it, so an empty gender is written as an empty string.
  row->setValue("gender", gender);
  row->setText("country", country);
  row->setText("timezone", timezone);
  row->setText("language", language);
  return row;
}

}  // namespace searchkit
