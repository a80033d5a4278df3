/*
 * Builds the user's record from one JSON object. Only "userKUID" decides whether there is a record
 * at all; the remaining fields fall back to a default one by one.
 */
#include "search_client/Model/WidgetData/UserAccount.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

std::optional<UserAccount> UserAccount::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader reader(dictionary);
  const auto kuid = reader.number("userKUID");
  if (!kuid) return std::nullopt;
  UserAccount account;
  account.accountKUID = *kuid;
  // -1 stands for an identifier that was not sent, the same value the field starts with.
  account.accountKOID = reader.number("userKOID").value_or(-1);
  // From here on an absent text becomes an empty one, so later code cannot tell the two apart.
  account.email = reader.textOr("email", "");
  account.firstName = reader.textOr("firstName", "");
  account.lastName = reader.textOr("lastName", "");
  account.displayName = reader.textOr("displayName", "");
  account.countryCode = reader.textOr("country", "");
  account.preferredLangCode = reader.textOr("language", "");
  account.timezone = reader.textOr("timezone", "");
  account.genderCode = reader.textOr("gender", "");
  return account;
}

}  // namespace searchclient
