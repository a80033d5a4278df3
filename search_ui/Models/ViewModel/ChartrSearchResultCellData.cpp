/*
 * Fills a reporting view's row from its view model and picks the icon by view type.
 */
#include "search_ui/Models/ViewModel/ChartrSearchResultCellData.h"

namespace searchkit {
namespace {

// Some picture names differ from the type: analysisView gets the chart picture and report the
// tabular one. The type other and a value outside the enumeration both get the unknown-document
// picture.
std::string chartrViewIcon(searchclient::ChartrViewType type) {
  using searchclient::ChartrViewType;
  switch (type) {
    case ChartrViewType::dashboard:
      return "searchsdk-chartr-dashboard";
    case ChartrViewType::table:
      return "searchsdk-chartr-table";
    case ChartrViewType::pivot:
      return "searchsdk-chartr-pivot";
    case ChartrViewType::analysisView:
      return "searchsdk-chartr-chart";
    case ChartrViewType::queryTable:
      return "searchsdk-chartr-query-table";
    case ChartrViewType::summaryView:
      return "searchsdk-chartr-summary";
    case ChartrViewType::report:
      return "searchsdk-chartr-tabular";
    case ChartrViewType::other:
      return "searchsdk-docs-unknown";
  }
  return "searchsdk-docs-unknown";
}

}  // namespace

ChartrSearchResultCellData::ChartrSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const ChartrResultViewModal>& searchResultItem)
    : SearchResultCellDataModal(std::move(serviceName), searchResultItem) {
  resultTitle = searchResultItem->getViewName();
  // Can be absent when the record names no modifier; the signed-in user's own change shows the
  // word for "me" instead of a name.
  resultSubtitle = searchResultItem->getModifierName();
  time = searchResultItem->getlastModifiedTime();
  resultImageName = chartrViewIcon(searchResultItem->getViewType());
}

}  // namespace searchkit
