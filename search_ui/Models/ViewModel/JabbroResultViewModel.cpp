/*
 * Works out the title, owner, subtitle and image of a chat row from the result itself and from the
 * page's metadata, looked up by chat id on each call. A chat the metadata lacks gives absent
 * values, which the subtitle and image code must then handle.
 */
#include "search_ui/Models/ViewModel/JabbroResultViewModel.h"

namespace searchkit {
namespace {

using searchclient::ChannelType;
using searchclient::ChatType;

// A chat of more members than this is a group.
constexpr std::int64_t kPairParticipants = 2;

}  // namespace

JabbroResultViewModel::JabbroResultViewModel(
    std::shared_ptr<const searchclient::JabbroResult> result,
    std::shared_ptr<const searchclient::JabbroResultsMetaData> metaData)
    : ResultViewModel(result->entityID()),
      chatResult(std::move(result)),
      jabbroMetaData(std::move(metaData)) {}

// Null both without metadata and for a chat that has no entry in it. The pointer leads into the
// metadata's map, so use it at once rather than keep it.
const searchclient::ChatMetaInfo* JabbroResultViewModel::chatMetaInfo() const {
  if (!jabbroMetaData) return nullptr;
  const auto& metaByChat = jabbroMetaData->ChatIDVSMetaDict();
  const auto found = metaByChat.find(chatResult->getChatID());
  return found == metaByChat.end() ? nullptr : &found->second;
}

std::optional<std::int64_t> JabbroResultViewModel::getParticipantCount() const {
  const auto* info = chatMetaInfo();
  return info ? std::optional(info->participantCount()) : std::nullopt;
}

std::optional<std::string> JabbroResultViewModel::getTitle() const {
  const auto* info = chatMetaInfo();
  return info ? std::optional(info->title()) : std::nullopt;
}

std::optional<std::string> JabbroResultViewModel::getOwner() const {
  const auto* info = chatMetaInfo();
  return info ? info->owner() : std::nullopt;
}

// The first of message, file and member count that has something to say wins. A file "a.pdf" with
// the comment "new" gives "a.pdf. new"; five members with neither message nor file give "5
// members".
std::string JabbroResultViewModel::subtitleBody(std::int64_t participantCount) const {
  if (const auto message = chatResult->getMessage(); message && !message->empty()) return *message;
  if (const auto fileName = chatResult->getFName(); fileName && !fileName->empty()) {
    const auto comment = chatResult->getFComment();
    return comment && !comment->empty() ? *fileName + ". " + *comment : *fileName;
  }
  if (participantCount <= kPairParticipants) return {};
  return std::to_string(participantCount) + "  members";
}

std::optional<std::string> JabbroResultViewModel::getSubTitle() const {
  const auto participantCount = getParticipantCount().value_or(0);
  std::optional<std::string> sender = chatResult->getSenderName();
  // An unknown count arrives here as 0 and so passes as a chat of two. Only an absent sender is
  // replaced; an empty one stays and leaves the body on its own.
  if (!sender && getChatType() == ChatType::chat && participantCount <= kPairParticipants) sender = "with me";
  const auto body = subtitleBody(participantCount);
  if (!sender || sender->empty()) return body;
  if (!body.empty()) return *sender + " : " + body;
  return sender;
}

std::optional<std::string> JabbroResultViewModel::getImageName() const {
  switch (getChatType()) {
    case ChatType::chat: {
      const auto participantCount = getParticipantCount();
      // An unknown count gives no image, while a known count of 3 gives the group one.
      if (participantCount && *participantCount > kPairParticipants) return "searchsdk-jabbro-group";
      return std::nullopt;
    }
    case ChatType::channel:
      switch (getChannelType()) {
        case ChannelType::organization:
          return "searchsdk-jabbro-org-channel";
        case ChannelType::team:
          return "searchsdk-jabbro-team-channel";
        case ChannelType::personal:
          return "searchsdk-jabbro-personal-channel";
        case ChannelType::external:
          return "searchsdk-jabbro-external-channel";
      }
      return std::nullopt;
    case ChatType::bot:
      return "searchsdk-jabbro-bot";
  }
  return std::nullopt;
}

}  // namespace searchkit
