#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "search_client/Model/Search/MetaData/ChatMetaInfo.h"
#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"

namespace searchclient {

// What a chat search reply says about the chats it found; it names no account.
class JabbroResultsMetaData : public SearchResultsMetaData {
 public:
  using ChatMetaMap = std::map<std::string, ChatMetaInfo>;

  // Members of "chidVsMeta" that are not objects of texts are skipped. Empty unless
  // "total_no_of_results" is an integer number and every member read has "pcount" and "title".
  static std::shared_ptr<JabbroResultsMetaData> fromDictionary(const nlohmann::json& dictionary);

  // By chat id.
  const ChatMetaMap& ChatIDVSMetaDict() const { return ChatIDVSMetaDict_; }
  void setChatIDVSMetaDict(ChatMetaMap metaByChatID) { ChatIDVSMetaDict_ = std::move(metaByChatID); }
  // The total number of chats found.
  std::int64_t totalNoOfResults() const { return totalNoOfResults_; }

 private:
  JabbroResultsMetaData(ChatMetaMap metaByChatID, std::int64_t totalNoOfResults);

  ChatMetaMap ChatIDVSMetaDict_;
  std::int64_t totalNoOfResults_;
};

}  // namespace searchclient
