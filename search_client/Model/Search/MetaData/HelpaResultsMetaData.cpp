/*
 * Checks all four members of a JSON object before building anything from them. The portal becomes
 * the base class's account, while the department is kept in this class.
 */
#include "search_client/Model/Search/MetaData/HelpaResultsMetaData.h"

#include <utility>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

std::shared_ptr<HelpaResultsMetaData> HelpaResultsMetaData::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  const auto departmentID = fields.base10("department_id");
  // The dereferences below rely on this check having found each text. A department id sent as the
  // JSON number 7 is refused, as base10 reads only texts.
  if (!departmentID || fields.firstMissingText({"department_name", "portal_id", "portal_name"}))
    return nullptr;
  return std::shared_ptr<HelpaResultsMetaData>(
      new HelpaResultsMetaData(*fields.text("portal_id"), *fields.text("portal_name"), *departmentID,
                               *fields.text("department_name")));
}

HelpaResultsMetaData::HelpaResultsMetaData(std::string portalID, std::string portalName,
                                           std::int64_t departmentID, std::string departmentName)
    : SearchResultsMetaData(std::move(portalID), std::move(portalName)),
      departmentID_(departmentID),
      departmentName_(std::move(departmentName)) {}

}  // namespace searchclient
