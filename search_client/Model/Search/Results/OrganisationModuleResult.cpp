/*
 * Reads the fields that records of accounting modules share, each as text with the empty text as
 * fallback. The optionals therefore all hold a value, and a caller tests for emptiness rather than
 * absence.
 */
#include "search_client/Model/Search/Results/OrganisationModuleResult.h"

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

// module_ keeps the raw "modules" text, which getModuleType() translates on each call; an empty
// one yields `all`.
OrganisationModuleResult::OrganisationModuleResult(const JSONFieldReader& fields)
    : SearchResult(fields.textOr("id", "")),
      id_(fields.textOr("id", "")),
      date_(fields.textOr("date", "")),
      name_(fields.textOr("name", "")),
      amount_(fields.textOr("amt", "")),
      referenceNo_(fields.textOr("ref_no", "")),
      position_(fields.textOr("position", "")),
      module_(fields.textOr("modules", "")),
      referenceName_(fields.textOr("refname", "")),
      status_(fields.textOr("status", "")),
      customerID_(fields.textOr("cid", "")),
      customerName_(fields.textOr("cname", "")),
      frequency_(fields.textOr("frequency", "")),
      email_(fields.textOr("email", "")),
      phone_(fields.textOr("phone", "")),
      mobile_(fields.textOr("mobile", "")),
      paymentMode_(fields.textOr("pmode", "")) {}

}  // namespace searchclient
