/*
 * Fills a mail row straight from the raw record, bypassing the view model's getters.
 */
#include "search_ui/Models/ViewModel/QuilloSearchResultCellData.h"

#include "search_ui/Constants/I18NUtil.h"

namespace searchkit {

QuilloSearchResultCellData::QuilloSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const QuilloResultViewModel>& searchResultItem)
    : SearchResultCellDataModal(std::move(serviceName), searchResultItem) {
  const auto& mail = *searchResultItem->quilloResult;
  const auto subject = mail.getMailSubject();
  // An absent and an empty subject both get the localised text.
  resultTitle = subject && !subject->empty() ? *subject : I18NUtil::ResultVC::SearchResultCell::NoSubject();
  resultSubtitle = mail.getFromAddress();
  time = formatted(mail.getMsgTime());
  // The unread state is kept twice, as the icon and as ismailUnread below, so both must follow the
  // same flag.
  resultImageName = mail.getIsMailUnread() ? "searchsdk-mail-unread" : "searchsdk-mail-read";
  resultModule = mail.getFolderName();
  ismailUnread = mail.getIsMailUnread();
  hasAttachment = mail.doesHaveAttachments();
}

}  // namespace searchkit
