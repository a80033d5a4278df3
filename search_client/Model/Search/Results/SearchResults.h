#pragma once

#include <string>

namespace searchclient {

// Everything parsed from one search reply, for the query it answers.
class SearchResults {
 public:
  explicit SearchResults(std::string query);
  virtual ~SearchResults() = default;

  const std::string& query() const { return query_; }

 private:
  const std::string query_;
};

}  // namespace searchclient
