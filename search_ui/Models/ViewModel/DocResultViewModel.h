/*
 * Presents a document record as a row, with missing texts turned into empty ones and the modified
 * time into display text.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/ScriboResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of a document.
class DocResultViewModel : public ResultViewModel {
 public:
  // Needs a non-null result: the base takes the id from it first, and the member takes over the
  // pointer after that.
  explicit DocResultViewModel(std::shared_ptr<const searchclient::ScriboResult> result)
      : ResultViewModel(result->entityID()), docResult(std::move(result)) {}

  std::string getDocName() const { return orEmpty(docResult->getDocName()); }
  std::string getDocAuthor() const { return orEmpty(docResult->getAuthorName()); }
  std::string getDocType() const { return orEmpty(docResult->getDocType()); }
  // Stays optional, so a document without an extension differs from one whose extension is empty.
  std::optional<std::string> getFileExtn() const { return docResult->getDocFileExtn(); }
  std::string getLastModifiedTime() const { return displayableDate(docResult->getLastModifiedTime()); }

  const std::shared_ptr<const searchclient::ScriboResult> docResult;
};

}  // namespace searchkit
