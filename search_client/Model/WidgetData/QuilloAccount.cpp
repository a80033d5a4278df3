/*
 * Builds mail accounts in two stages. fromDictionary checks and reads the account's own fields;
 * quilloAccountsFromResponse then adds folders and labels from the same object, but only if the
 * first stage succeeded.
 */
#include "search_client/Model/WidgetData/QuilloAccount.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/WidgetData/WidgetDataListParser.h"
#include "search_client/Utils/Base10Integer.h"

namespace searchclient {
namespace {

const WidgetDataListTexts kAccountTexts{"quillos", "Error while parsing Quillo account data"};

}  // namespace

WidgetDataOutcome<QuilloAccount> QuilloAccount::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader reader(dictionary);
  QuilloAccount account;
  const auto id = reader.base10("accountId");
  if (!id) return WidgetDataErrorTypes::missingField("accountId");
  account.accountID = *id;
  const auto email = reader.text("emailAddr");
  if (!email) return WidgetDataErrorTypes::missingField("emailAddr");
  account.email = *email;
  // Arrives as text and must fit 32 bits: "2147483648" is one too large and is reported as a
  // missing accountType.
  const auto type = Base10Integer::parseAs<std::int32_t>(reader.textOr("accountType", ""));
  if (!type) return WidgetDataErrorTypes::missingField("accountType");
  account.accountType = *type;
  account.displayName = reader.textOr("displayName", "");
  account.isDefault = reader.booleanOrBit("isDefault").value_or(false);
  return account;
}

std::vector<QuilloAccount> QuilloAccount::quilloAccountsFromResponse(const nlohmann::json& accounts) {
  return WidgetDataListParser::itemsOf<QuilloAccount>(
      accounts, kAccountTexts, [](const nlohmann::json& object) -> WidgetDataOutcome<QuilloAccount> {
        auto outcome = fromDictionary(object);
        // Null when the outcome holds an error, which is then returned unchanged. Otherwise it
        // points into outcome, so the lists filled here are part of what is returned.
        if (auto* account = std::get_if<QuilloAccount>(&outcome)) {
          const JSONFieldReader reader(object);
          // An account without "fArr" or "lArr" is kept, with that list empty.
          if (const auto* folders = reader.member("fArr"))
            account->mailFolders = QuilloFolder::foldersFromEntries(*folders);
          if (const auto* labels = reader.member("lArr"))
            account->mailTags = QuilloTag::quilloTagsFromResponse(*labels);
        }
        return outcome;
      });
}

}  // namespace searchclient
