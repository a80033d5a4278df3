#pragma once

#include <memory>
#include <string>

#include "search_client/Model/Search/Results/BuildrResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of a low-code app; its entity id is the app id in decimal.
class BuildrResultViewModal : public ResultViewModel {
 public:
  explicit BuildrResultViewModal(std::shared_ptr<const searchclient::BuildrResult> result)
      : ResultViewModel(std::to_string(result->getAppID())), buildrResult(std::move(result)) {}

  searchclient::BuildrAppCategory getAppCategory() const { return buildrResult->getAppCategory(); }
  std::string getAppName() const { return buildrResult->getAppName(); }
  std::string getAutherName() const { return buildrResult->getAppAuthorName(); }
  std::string getAppLink() const { return buildrResult->getAppLinkName(); }
  // The creation time as the rows show dates; empty when the server's text does not parse.
  std::string getAppCreationDate() const;

  const std::shared_ptr<const searchclient::BuildrResult> buildrResult;
};

}  // namespace searchkit
