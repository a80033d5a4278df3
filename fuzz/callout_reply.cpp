// Callout replies of the search server: every service's record, and the social-intranet body
// rewrite with it.
#include <nlohmann/json.hpp>

#include "fuzz/FuzzInput.h"
#include "platform/foundation/BoundedJSON.h"
#include "search_client/Model/Callout/CalloutReplyParser.h"

// Parses the input once and runs the same reply through the parser of each service, whatever
// service it resembles. The records are discarded: the target looks for crashes, not for wrong
// values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using searchclient::CalloutReplyParser;
  // Not checked for failure, so the parsers also meet the discarded value that unparsable text
  // gives.
  const auto reply = platform::BoundedJSON::parse(keyvantfuzz::textOf(data, size));
  CalloutReplyParser::quilloCalloutFromResponse(reply);
  CalloutReplyParser::triboCalloutFromResponse(reply);
  // This parser also depends on a module number, so the reply is read once under each.
  for (const std::int64_t module : {1, 2, 3}) CalloutReplyParser::helpaCalloutFromResponse(reply, module);
  CalloutReplyParser::lorraCalloutFromResponse(reply);
  CalloutReplyParser::salixCalloutFromResponse(reply);
  CalloutReplyParser::blastrCalloutFromResponse(reply);
  CalloutReplyParser::helpPageCalloutFromResponse(reply);
  return 0;
}
