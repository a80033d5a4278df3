/*
 * Supplies derived classes with a completeness check and a constructor, to be used in that order.
 * The organisation's id and name are stored twice: as the base class's account and in this class's
 * own fields.
 */
#include "search_client/Model/Search/MetaData/OrganisationModuleResultsMetaData.h"

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

bool OrganisationModuleResultsMetaData::isComplete(const JSONFieldReader& fields) {
  return !fields.firstMissingText({"org_id", "org_name", "module"});
}

OrganisationModuleResultsMetaData::OrganisationModuleResultsMetaData(const JSONFieldReader& fields)
    : SearchResultsMetaData(fields.text("org_id"), fields.text("org_name")),
      Org_id_(fields.textOr("org_id", "")),
      Module_(fields.textOr("module", "")),
      Org_name_(fields.textOr("org_name", "")) {}

}  // namespace searchclient
