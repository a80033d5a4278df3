/*
 * Builds a help article's web address from the scheme, the page's opening domain and the article's
 * path.
 */
#include "search_ui/Models/ViewModel/HelpPagesResultViewModel.h"

#include "search_client/Model/APIRequestParamConstants.h"

namespace searchkit {

std::string HelpPagesResultViewModel::getBrowserOpeningURL() const {
  const auto openingDomain = helpPageMetaData ? helpPageMetaData->openingDomain() : std::string();
  // Domain and path are joined as they are, so the slash between them must come from one of the
  // two.
  return std::string(searchclient::APIRequestParamConstants::SearchAPI::ApiScheme) + "://" + openingDomain +
         orEmpty(helpPagesResult->getPath());
}

}  // namespace searchkit
