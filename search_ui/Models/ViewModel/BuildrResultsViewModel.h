/*
 * Wraps a page of low-code app rows as a results section with the service name already fixed, so a
 * caller gives just the query, the rows, the more-results flag and the metadata.
 */
#pragma once

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Models/ViewModel/ResultsSectionModel.h"

namespace searchkit {

// The stored section of low-code apps.
class BuildrResultsViewModel final : public ResultsSectionModel {
 public:
  BuildrResultsViewModel(std::string searchQuery, Rows rows, bool hasMoreResults,
                         std::shared_ptr<searchclient::SearchResultsMetaData> metaData)
      : ResultsSectionModel(searchclient::KSClientServiceNameConstants::Buildr, std::move(searchQuery),
                            std::move(rows), hasMoreResults, std::move(metaData)) {}
};

}  // namespace searchkit
