#pragma once

#include <string>

namespace searchclient {

// The base of every search result record: its identifier in its service.
class SearchResult {
 public:
  explicit SearchResult(std::string entityID);
  virtual ~SearchResult() = default;

  const std::string& entityID() const { return entityID_; }

 private:
  const std::string entityID_;
};

}  // namespace searchclient
