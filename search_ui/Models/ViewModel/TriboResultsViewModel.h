/*
 * Stores a section of posts by handing its query, rows, paging flag and metadata to the general
 * section model.
 */
#pragma once

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Models/ViewModel/ResultsSectionModel.h"

namespace searchkit {

// The stored section of social-intranet posts.
class TriboResultsViewModel final : public ResultsSectionModel {
 public:
  // The service key is fixed here, so callers cannot choose another one.
  TriboResultsViewModel(std::string searchQuery, Rows rows, bool hasMoreResults,
                        std::shared_ptr<searchclient::SearchResultsMetaData> metaData)
      : ResultsSectionModel(searchclient::KSClientServiceNameConstants::Tribo, std::move(searchQuery),
                            std::move(rows), hasMoreResults, std::move(metaData)) {}
};

}  // namespace searchkit
