/*
 * Fills a help article's row once, at construction: the texts with fallbacks for empty ones, then
 * a label, a two-letter icon and a colour that all come from the same service name after its case
 * is adjusted.
 */
#include "search_ui/Models/ViewModel/HelpPagesSearchResultCellData.h"

#include "platform/foundation/TextMatching.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/Utils/StringExtensions.h"

namespace searchkit {

HelpPagesSearchResultCellData::HelpPagesSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const HelpPagesResultViewModel>& searchResultItem)
    : SearchResultCellDataModal(std::move(serviceName), searchResultItem) {
  using platform::TextMatching;
  const auto title = searchResultItem->getTitle();
  const auto summary = searchResultItem->getSummary();
  resultTitle = title.empty() ? I18NUtil::ResultVC::SearchResultCell::NoTitle() : title;
  resultSubtitle = summary.empty() ? "-" : summary;
  cellAlignment = platform::ui::StackView::Alignment::leading;
  auto service = searchResultItem->getServiceName();
  removeUpperCaseExcepFirstChar(service);
  helpPageService = service;
  const auto first = TextMatching::firstCharacter(service);
  // Skipping by the byte length of the first character keeps a multi-byte letter whole. For "desk"
  // this takes "d" and "e", and the icon reads "DE".
  const auto second = TextMatching::firstCharacter(std::string_view(service).substr(first.size()));
  textIconForResult = TextMatching::uppercased(std::string(first) + std::string(second));
  textIconForResultColor = SearchKitConstants::getColorForHelpPage(TextMatching::lowercased(service));
}

}  // namespace searchkit
