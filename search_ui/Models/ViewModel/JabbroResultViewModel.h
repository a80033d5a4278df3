#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_client/Model/Search/MetaData/JabbroResultsMetaData.h"
#include "search_client/Model/Search/Results/JabbroResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of a chat, channel or bot. What the page says about the chat (participants, title,
// owner) is read from the metadata each time, so entries merged in by a later page show.
class JabbroResultViewModel : public ResultViewModel {
 public:
  JabbroResultViewModel(std::shared_ptr<const searchclient::JabbroResult> result,
                        std::shared_ptr<const searchclient::JabbroResultsMetaData> metaData);

  searchclient::ChatType getChatType() const { return chatResult->getChatType(); }
  searchclient::ChannelType getChannelType() const { return chatResult->getChannelType(); }
  std::int64_t getsenderKUID() const { return chatResult->getSenderKUID(); }
  std::optional<std::string> getsenderName() const { return chatResult->getSenderName(); }
  std::string getChatID() const { return chatResult->getChatID(); }
  std::int64_t getMsgTimeStamp() const { return chatResult->getLastMsgTime(); }
  std::string getLastMessageTime() const { return displayableDate(chatResult->getLastMsgTime()); }
  std::optional<std::int64_t> getParticipantCount() const;
  std::optional<std::string> getTitle() const;
  std::optional<std::string> getOwner() const;
  // Always present: who wrote last and what, a shared file, or the member count.
  std::optional<std::string> getSubTitle() const;
  // The bundle image of a group chat, channel or bot; absent for a chat of two.
  std::optional<std::string> getImageName() const;

  const std::shared_ptr<const searchclient::JabbroResult> chatResult;
  const std::shared_ptr<const searchclient::JabbroResultsMetaData> jabbroMetaData;

 private:
  const searchclient::ChatMetaInfo* chatMetaInfo() const;
  std::string subtitleBody(std::int64_t participantCount) const;
};

}  // namespace searchkit
