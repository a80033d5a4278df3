/*
 * Stores the query, rows, metadata and more-results flag of one service's section and implements
 * the ServiceResultViewModel accessors over them. Service name and query are fixed at
 * construction; rows, metadata and the flag can be replaced or extended as further pages arrive.
 */
#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"

namespace searchkit {

// What every service's section model holds; the per-service classes only name their service.
class ResultsSectionModel : public ServiceResultViewModel {
 public:
  std::size_t rowCount() const override { return searchResults_.size(); }
  // The service's name in the user's language.
  std::string sectionTitle() const override;
  std::string serviceName() const override { return serviceName_; }
  const std::string& searchQuery() const override { return searchQuery_; }
  // Gives the stored vector itself, so that ResultViewModelUtil::appendNextPage can add rows in
  // place. Adding may move the elements, so references or iterators into it must not be kept
  // across that.
  Rows& searchResults() override { return searchResults_; }
  const Rows& searchResults() const override { return searchResults_; }
  void setSearchResults(Rows rows) override { searchResults_ = std::move(rows); }
  // Returns a reference to the member, so after setSearchResultsMetaData it shows the new pointer;
  // copy the shared_ptr to keep hold of the earlier object.
  const std::shared_ptr<searchclient::SearchResultsMetaData>& searchResultsMetaData() const override {
    return searchResultsMetaData_;
  }
  void setSearchResultsMetaData(std::shared_ptr<searchclient::SearchResultsMetaData> metaData) override {
    searchResultsMetaData_ = std::move(metaData);
  }
  bool hasMoreResults() const override { return hasMoreResults_; }
  void setHasMoreResults(bool hasMore) override { hasMoreResults_ = hasMore; }

  bool viewAllShown = true;

 protected:
  ResultsSectionModel(std::string serviceName, std::string searchQuery, Rows rows, bool hasMoreResults,
                      std::shared_ptr<searchclient::SearchResultsMetaData> metaData)
      : serviceName_(std::move(serviceName)),
        searchQuery_(std::move(searchQuery)),
        searchResults_(std::move(rows)),
        searchResultsMetaData_(std::move(metaData)),
        hasMoreResults_(hasMoreResults) {}

 private:
  const std::string serviceName_;
  const std::string searchQuery_;
  Rows searchResults_;
  std::shared_ptr<searchclient::SearchResultsMetaData> searchResultsMetaData_;
  bool hasMoreResults_;
};

}  // namespace searchkit
