/*
 * Makes a mail account's address the account id and its display name the name shown, giving an
 * empty pointer when either text is missing.
 */
#include "search_client/Model/Search/MetaData/QuilloResultsMetaData.h"

#include <utility>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

std::shared_ptr<QuilloResultsMetaData> QuilloResultsMetaData::fromDictionary(
    const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  if (fields.firstMissingText({"emailAddr", "displayName"})) return nullptr;
  // Both dereferences rely on the check above having found the texts.
  return std::shared_ptr<QuilloResultsMetaData>(
      new QuilloResultsMetaData(*fields.text("emailAddr"), *fields.text("displayName")));
}

QuilloResultsMetaData::QuilloResultsMetaData(std::string accountID, std::string accountDisplayName)
    : SearchResultsMetaData(std::move(accountID), std::move(accountDisplayName)) {}

}  // namespace searchclient
