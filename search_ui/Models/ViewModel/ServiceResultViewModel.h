#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace searchclient {
class SearchResultsMetaData;
}

namespace searchkit {

class ResultViewModel;

// The stored section of one service and portal set: its rows in reply order and the metadata of
// its pages. The metadata object is the one the rows of the section hold, so a later page's
// entries merged into it are seen by every row.
class ServiceResultViewModel {
 public:
  using Rows = std::vector<std::shared_ptr<ResultViewModel>>;

  virtual ~ServiceResultViewModel() = default;

  virtual std::size_t rowCount() const = 0;
  virtual std::string sectionTitle() const = 0;
  virtual std::string serviceName() const = 0;
  virtual const std::string& searchQuery() const = 0;
  // A further page's rows are appended here.
  virtual Rows& searchResults() = 0;
  virtual const Rows& searchResults() const = 0;
  virtual void setSearchResults(Rows rows) = 0;
  virtual const std::shared_ptr<searchclient::SearchResultsMetaData>& searchResultsMetaData() const = 0;
  virtual void setSearchResultsMetaData(std::shared_ptr<searchclient::SearchResultsMetaData> metaData) = 0;
  // The server has more rows for the section.
  virtual bool hasMoreResults() const = 0;
  virtual void setHasMoreResults(bool hasMore) = 0;
};

}  // namespace searchkit
