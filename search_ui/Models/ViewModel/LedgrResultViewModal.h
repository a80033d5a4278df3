/*
 * Binds the shared organisation row to accounting records by choosing the longer list of
 * transaction fields for the subtitle.
 */
#pragma once

#include <memory>

#include "search_client/Model/Search/MetaData/LedgrResultsMetaData.h"
#include "search_client/Model/Search/Results/LedgrResult.h"
#include "search_ui/Models/ViewModel/OrganisationModuleResultViewModal.h"

namespace searchkit {

// A row of an accounting record, with the metadata of its organisation.
class LedgrResultViewModal : public OrganisationModuleResultViewModal {
 public:
  // Both pointers are copied into the base and only then moved into the members, since bases are
  // initialised before members.
  LedgrResultViewModal(std::shared_ptr<const searchclient::LedgrResult> result,
                       std::shared_ptr<const searchclient::LedgrResultsMetaData> metaData)
      : OrganisationModuleResultViewModal(result, metaData, TransactionFields::referenceModeStatusNumber),
        ledgrResult(std::move(result)),
        ledgrMetaData(std::move(metaData)) {}

  // The same record the base holds privately, kept here under its own type.
  const std::shared_ptr<const searchclient::LedgrResult> ledgrResult;
  const std::shared_ptr<const searchclient::LedgrResultsMetaData> ledgrMetaData;
};

}  // namespace searchkit
