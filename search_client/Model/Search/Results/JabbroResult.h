#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/ChannelType.h"
#include "search_client/Model/Search/Results/ChatType.h"
#include "search_client/Model/Search/Results/SearchResult.h"
#include "search_client/Model/Search/Results/SearchResultError.h"
#include "search_client/Model/Search/Results/SearchResultList.h"

namespace searchclient {

class JSONFieldReader;

// A chat of the chat service that the search found. The entity id is the chat id.
class JabbroResult : public SearchResult {
 public:
  // Fails naming "chid", then "ctype", when absent; their values may be of any type.
  static SearchResultOutcome<JabbroResult> fromDictionary(const nlohmann::json& dictionary);
  static SearchResultList<JabbroResult> jabbroResultsFromResponse(const nlohmann::json& results);

  const std::string& chatID() const { return chatID_; }
  ChatType chatType() const { return chatType_; }
  // The time of the chat's last message; 0 when unknown.
  std::int64_t messageTime() const { return messageTime_; }
  const std::optional<ChannelType>& channelType() const { return channelType_; }
  // The user id of the message's sender.
  const std::optional<std::int64_t>& senderKUID() const { return senderKUID_; }
  const std::optional<std::string>& senderName() const { return senderName_; }
  const std::optional<std::string>& message() const { return message_; }
  const std::optional<std::string>& fname() const { return fname_; }
  const std::optional<std::string>& fcomment() const { return fcomment_; }

  std::int64_t getLastMsgTime() const { return messageTime_; }
  ChannelType getChannelType() const { return channelType_.value_or(ChannelType::personal); }
  std::optional<std::string> getFName() const { return fname_; }
  std::optional<std::string> getFComment() const { return fcomment_; }
  ChatType getChatType() const { return chatType_; }
  std::string getChatID() const { return chatID_; }
  std::optional<std::string> getMessage() const { return message_; }
  std::optional<std::string> getSenderName() const { return senderName_; }
  std::int64_t getSenderKUID() const { return senderKUID_.value_or(-1); }

  bool operator==(const JabbroResult& other) const { return chatID_ == other.chatID_; }

 private:
  explicit JabbroResult(const JSONFieldReader& fields);

  std::string chatID_;
  ChatType chatType_;
  std::int64_t messageTime_;
  std::optional<ChannelType> channelType_;
  std::optional<std::int64_t> senderKUID_;
  std::optional<std::string> senderName_;
  std::optional<std::string> message_;
  std::optional<std::string> fname_;
  std::optional<std::string> fcomment_;
};

}  // namespace searchclient
