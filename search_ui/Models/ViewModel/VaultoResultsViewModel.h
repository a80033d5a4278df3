/*
 * Ties a results section to the Vaulto service key: the constructor fixes the service name and
 * moves query, rows and metadata on to the base, so a caller can't file these rows under another
 * service.
 */
#pragma once

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Models/ViewModel/ResultsSectionModel.h"

namespace searchkit {

// The stored section of stored files and folders.
class VaultoResultsViewModel final : public ResultsSectionModel {
 public:
  VaultoResultsViewModel(std::string searchQuery, Rows rows, bool hasMoreResults,
                         std::shared_ptr<searchclient::SearchResultsMetaData> metaData)
      : ResultsSectionModel(searchclient::KSClientServiceNameConstants::Vaulto, std::move(searchQuery),
                            std::move(rows), hasMoreResults, std::move(metaData)) {}
};

}  // namespace searchkit
