/*
 * Reads the help site's domains, portal id and result count, with a default for each, so even an
 * empty dictionary gives an object.
 */
#include "search_client/Model/Search/MetaData/HelpPageResultsMetaData.h"

#include <utility>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

std::shared_ptr<HelpPageResultsMetaData> HelpPageResultsMetaData::fromDictionary(
    const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  // A missing domain becomes an empty text and an unreadable count 0, while a missing portal id
  // stays absent, so callers can still tell it from an empty one.
  return std::shared_ptr<HelpPageResultsMetaData>(
      new HelpPageResultsMetaData(fields.textOr("rD", ""), fields.textOr("oD", ""), fields.text("pId"),
                                  fields.number("total_no_of_results").value_or(0)));
}

HelpPageResultsMetaData::HelpPageResultsMetaData(std::string renderingDomain, std::string openingDomain,
                                                 std::optional<std::string> portalID,
                                                 std::int64_t numberOfResults)
    : SearchResultsMetaData(std::nullopt, std::nullopt),
      renderingDomain_(std::move(renderingDomain)),
      openingDomain_(std::move(openingDomain)),
      portalID_(std::move(portalID)),
      numberOfResults_(numberOfResults) {}

}  // namespace searchclient
