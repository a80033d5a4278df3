// Replies of the search server: a unified search reply with its service blocks, and one
// streamed service's payload, each with its customer-relationship columns in the text's order.
#include <nlohmann/json.hpp>

#include "fuzz/FuzzInput.h"
#include "platform/foundation/BoundedJSON.h"
#include "search_client/Model/Search/MetaData/SalixResultsMetaData.h"
#include "search_client/Search/KSSearchReplyParser.h"
#include "search_client/Search/ServiceSearchResponse.h"
#include "search_client/Utils/JSONKeyOrder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = keyvantfuzz::textOf(data, size);
  auto reply = platform::BoundedJSON::parse(text);
  if (!reply.is_object()) return 0;
  searchclient::JSONKeyOrder::keepOrderOf(reply, text,
                                          searchclient::SalixResultsMetaData::kDataTypeColumnsKey);
  const searchclient::KSSearchReplyParser parser;
  if (const auto results = reply.find("results"); results != reply.end() && results->is_object())
    parser.searchResultsFromResponse("query", *results);
  searchclient::ServiceSearchResponse::fromDictionary(reply, parser);
  return 0;
}
