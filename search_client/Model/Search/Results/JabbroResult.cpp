/*
 * Turns chat items of a search reply into shared JabbroResult objects. jabbroResultsFromResponse
 * passes the reply and the service name to ResultListParser, while fromDictionary checks one
 * item's required keys before the private constructor reads the fields. The constructor itself
 * reports no error: an unusable value becomes a default or stays absent.
 */
#include "search_client/Model/Search/Results/JabbroResult.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"

namespace searchclient {
namespace {

// The test keeps an empty optional from being dereferenced. A missing channel type stays absent
// here, and getChannelType() later reports it as personal.
std::optional<ChannelType> channelTypeOf(std::optional<std::int64_t> serverValue) {
  return serverValue ? channelTypeFrom(*serverValue) : std::nullopt;
}

}  // namespace

SearchResultOutcome<JabbroResult> JabbroResult::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  if (auto missing = fields.firstMissing({"chid", "ctype"})) return SearchResultError::missingField(*missing);
  // std::make_shared cannot reach the private constructor, hence the explicit new, owned at once
  // by the shared pointer.
  return std::shared_ptr<JabbroResult>(new JabbroResult(fields));
}

SearchResultList<JabbroResult> JabbroResult::jabbroResultsFromResponse(const nlohmann::json& results) {
  return ResultListParser::parse<JabbroResult>(results, KSClientServiceNameConstants::Jabbro);
}

JabbroResult::JabbroResult(const JSONFieldReader& fields)
    : SearchResult(fields.textOr("chid", "")),
      chatID_(fields.textOr("chid", "")),
      // A type that is no text reads as 0, which, like any unknown number, is a plain chat.
      chatType_(chatTypeFrom(fields.base10("ctype").value_or(0)).value_or(ChatType::chat)),
      messageTime_(fields.base10("time").value_or(0)),
      channelType_(channelTypeOf(fields.base10("channeltype"))),
      senderKUID_(fields.base10("sender")),
      senderName_(fields.nonEmptyText("sender_name")),
      message_(fields.decodedText("message")),
      fname_(fields.nonEmptyText("fname")),
      fcomment_(fields.nonEmptyText("fcomment")) {}

}  // namespace searchclient
