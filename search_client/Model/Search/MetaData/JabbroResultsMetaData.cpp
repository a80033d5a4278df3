/*
 * Turns a chat search reply into a total and a map of chat details by chat id. chatMetaOf builds
 * the map and keeps two outcomes apart: an empty map is a valid result, while an absent one makes
 * fromDictionary give an empty pointer.
 */
#include "search_client/Model/Search/MetaData/JabbroResultsMetaData.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {
namespace {

// Absent when a chat's description lacks its participant count or title.
std::optional<JabbroResultsMetaData::ChatMetaMap> chatMetaOf(const JSONFieldReader& fields) {
  JabbroResultsMetaData::ChatMetaMap metaByChatID;
  const auto* chats = fields.object("chidVsMeta");
  // A reply without this object still yields metadata, with an empty map.
  if (!chats) return metaByChatID;
  for (const auto& [chatID, description] : chats->items()) {
    const auto texts = JSONFieldReader::asTextMap(description);
    // One value that is not text, such as a numeric "pcount", drops this chat but not the reply.
    if (!texts) continue;
    const auto pcount = texts->find("pcount");
    const auto title = texts->find("title");
    // Unlike the skip above, this refuses the whole reply, chats already read included.
    if (pcount == texts->end() || title == texts->end()) return std::nullopt;
    const auto owner = texts->find("owner");
    metaByChatID.insert_or_assign(
        chatID,
        ChatMetaInfo(pcount->second, title->second,
                     owner == texts->end() ? std::nullopt : std::optional<std::string>(owner->second)));
  }
  return metaByChatID;
}

}  // namespace

std::shared_ptr<JabbroResultsMetaData> JabbroResultsMetaData::fromDictionary(
    const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  const auto total = fields.number("total_no_of_results");
  auto metaByChatID = chatMetaOf(fields);
  if (!total || !metaByChatID) return nullptr;
  return std::shared_ptr<JabbroResultsMetaData>(new JabbroResultsMetaData(std::move(*metaByChatID), *total));
}

JabbroResultsMetaData::JabbroResultsMetaData(ChatMetaMap metaByChatID, std::int64_t totalNoOfResults)
    : SearchResultsMetaData(std::nullopt, std::nullopt),
      ChatIDVSMetaDict_(std::move(metaByChatID)),
      totalNoOfResults_(totalNoOfResults) {}

}  // namespace searchclient
