#pragma once

#include <memory>
#include <optional>
#include <string>

#include "search_client/Model/Search/MetaData/HelpPageResultsMetaData.h"
#include "search_client/Model/Search/Results/HelpPagesResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of a help article of the maker's web sites, with the page's domains.
class HelpPagesResultViewModel : public ResultViewModel {
 public:
  HelpPagesResultViewModel(std::shared_ptr<const searchclient::HelpPagesResult> result,
                           std::shared_ptr<const searchclient::HelpPageResultsMetaData> metaData)
      : ResultViewModel(result->entityID()),
        helpPagesResult(std::move(result)),
        helpPageMetaData(std::move(metaData)) {}

  std::optional<std::string> getArticleID() const { return helpPagesResult->getArticleID(); }
  // The article as its preview shows it ("?kgs=1").
  std::string getCalloutURL() const { return getBrowserOpeningURL() + "?kgs=1"; }
  // The article on its opening domain.
  std::string getBrowserOpeningURL() const;
  bool isCalloutSupportedPage() const { return helpPagesResult->getCalloutAvailablity(); }
  std::string getServiceName() const { return helpPagesResult->getServiceName(); }
  std::string getSummary() const { return orEmpty(helpPagesResult->getSummary()); }
  std::string getTitle() const { return orEmpty(helpPagesResult->getTitle()); }

  const std::shared_ptr<const searchclient::HelpPagesResult> helpPagesResult;
  const std::shared_ptr<const searchclient::HelpPageResultsMetaData> helpPageMetaData;
};

}  // namespace searchkit
