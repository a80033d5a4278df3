/*
 * Pairs an invoicing record with its page metadata and leaves the shared row behaviour to the
 * organisation base class.
 */
#pragma once

#include <memory>

#include "search_client/Model/Search/MetaData/BillrResultsMetaData.h"
#include "search_client/Model/Search/Results/BillrResult.h"
#include "search_ui/Models/ViewModel/OrganisationModuleResultViewModal.h"

namespace searchkit {

// A row of an invoicing record, with the metadata of its organisation.
class BillrResultViewModal : public OrganisationModuleResultViewModal {
 public:
  // The base is built first and gets copies of both pointers; the moves into the members come
  // afterwards. Moving them in the base call could leave the members null.
  BillrResultViewModal(std::shared_ptr<const searchclient::BillrResult> result,
                       std::shared_ptr<const searchclient::BillrResultsMetaData> metaData)
      : OrganisationModuleResultViewModal(result, metaData, TransactionFields::referenceAndMode),
        billrResult(std::move(result)),
        billrMetaData(std::move(metaData)) {}

  const std::shared_ptr<const searchclient::BillrResult> billrResult;
  const std::shared_ptr<const searchclient::BillrResultsMetaData> billrMetaData;
};

}  // namespace searchkit
