#pragma once

#include <memory>

#include "search_client/Search/SearchAPI.h"

namespace searchclient {

class SearchReplyParser;

// Sends a search through the shared transport and hands its "results" object to the reply parser.
// A parsed reply reaches the callback on the main queue; a transport failure on the thread that
// found it; a reply without a "results" object on the main queue, at once.
class KSSearchAPI : public SearchAPI {
 public:
  explicit KSSearchAPI(std::shared_ptr<const SearchReplyParser> parser = nullptr);

  void search(const SearchRequestParams& requestParams, Callback callback) override;

 private:
  const std::shared_ptr<const SearchReplyParser> parser_;
};

}  // namespace searchclient
