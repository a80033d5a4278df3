#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_client/Model/Search/MetaData/TriboResultsMetaData.h"
#include "search_client/Model/Search/Results/TriboResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of a social-intranet post, with the metadata of its network.
class TriboResultViewModel : public ResultViewModel {
 public:
  TriboResultViewModel(std::shared_ptr<const searchclient::TriboResult> result,
                       std::shared_ptr<const searchclient::TriboResultsMetaData> metaData);

  // The network's id, which the metadata carries as its account id; -1 when it is no number.
  std::int64_t getScopeId() const;
  std::string getPostTitle() const { return orEmpty(triboResult->getPostTitle()); }
  std::int64_t getAuthorKUID() const { return triboResult->getAuthorKUID(); }
  std::string getAuthorName() const { return triboResult->getAuthorName(); }
  std::string getPostedIn() const { return orEmpty(triboResult->getPostedIn()); }
  std::string getLastModifiedTime() const { return displayableDate(triboResult->getPostTime()); }
  bool doesHaveAttachments() const { return triboResult->doesHaveAttachments(); }
  std::optional<searchclient::TriboResult::ResultType> getPostType() const {
    return triboResult->getPostType();
  }
  std::string getPostURL() const { return triboResult->getPostURL(); }

  const std::shared_ptr<const searchclient::TriboResult> triboResult;
  const std::shared_ptr<const searchclient::TriboResultsMetaData> metaData;
};

}  // namespace searchkit
