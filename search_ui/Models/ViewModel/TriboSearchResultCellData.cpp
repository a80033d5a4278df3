/*
 * Fills a post's row from its record, with the author as subtitle and picture and the post's kind
 * as a label.
 */
#include "search_ui/Models/ViewModel/TriboSearchResultCellData.h"

#include "search_ui/Constants/I18NUtil.h"

namespace searchkit {

TriboSearchResultCellData::TriboSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const TriboResultViewModel>& searchResultItem)
    : SearchResultCellDataModal(std::move(serviceName), searchResultItem) {
  using ResultType = searchclient::TriboResult::ResultType;
  const auto& post = *searchResultItem->triboResult;
  resultTitle = post.getPostTitle().value_or(I18NUtil::ResultVC::SearchResultCell::NoTitle());
  resultSubtitle = post.getAuthorName();
  time = searchResultItem->getLastModifiedTime();
  // An author id of -1 gets the bundled placeholder; any other id is kept so that the photo can be
  // loaded.
  if (const auto author = post.getAuthorKUID(); author == -1) {
    resultImageName = "searchsdk-nouser-image";
  } else {
    contactImageKUID = author;
  }
  // A missing type counts as Unsupported, which leaves the label unset.
  const auto type = post.getPostType().value_or(ResultType::Unsupported);
  if (type == ResultType::Forums) moduleName = "Forums";
  if (type == ResultType::Feeds) moduleName = "Feeds";
  hasAttachment = post.doesHaveAttachments();
}

}  // namespace searchkit
