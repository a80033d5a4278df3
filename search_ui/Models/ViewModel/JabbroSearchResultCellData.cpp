/*
 * Builds the row of a chat, channel or bot, choosing its picture in three steps: the view model's
 * bundle image, the owner's contact image by KUID, or the group image.
 */
#include "search_ui/Models/ViewModel/JabbroSearchResultCellData.h"

#include "search_ui/KeloSearchKit.h"

namespace searchkit {

JabbroSearchResultCellData::JabbroSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const JabbroResultViewModel>& searchResultItem)
    : SearchResultCellDataModal(std::move(serviceName), searchResultItem) {
  using searchclient::ChatType;
  resultTitle = searchResultItem->getTitle();
  resultSubtitle = searchResultItem->getSubTitle();
  time = searchResultItem->getLastMessageTime();
  if (auto imageName = searchResultItem->getImageName()) {
    resultImageName = std::move(imageName);
  } else if (const auto owner = searchResultItem->getOwner(); owner && KeloSearchKit::kuidNumber(*owner)) {
    // Reached, for example, by a chat of two members or of unknown size whose owner text gives a
    // number; without such a number the group image below is used.
    contactImageKUID = KeloSearchKit::kuidNumber(*owner);
  } else {
    resultImageName = "searchsdk-jabbro-group";
  }
  switch (searchResultItem->getChatType()) {
    case ChatType::chat:
      moduleName = "Chat";
      break;
    case ChatType::channel:
      moduleName = "Channel";
      break;
    case ChatType::bot:
      moduleName = "Bot";
      break;
  }
}

}  // namespace searchkit
