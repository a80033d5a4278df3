// Replies of the search server: a unified search reply with its service blocks, and one
// streamed service's payload.
#include <nlohmann/json.hpp>

#include "fuzz/FuzzInput.h"
#include "platform/foundation/BoundedJSON.h"
#include "search_client/Search/KSSearchReplyParser.h"
#include "search_client/Search/ServiceSearchResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto reply = platform::BoundedJSON::parse(keyvantfuzz::textOf(data, size));
  if (!reply.is_object()) return 0;
  const searchclient::KSSearchReplyParser parser;
  if (const auto results = reply.find("results"); results != reply.end() && results->is_object())
    parser.searchResultsFromResponse("query", *results);
  searchclient::ServiceSearchResponse::fromDictionary(reply, parser);
  return 0;
}
