// Service-data replies of the search server, read as the answer to each action.
#include <nlohmann/json.hpp>

#include "fuzz/FuzzInput.h"
#include "platform/foundation/BoundedJSON.h"
#include "search_client/Model/WidgetData/WidgetDataReplyParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // No check for a discarded value follows, so text that fails to parse reaches the parser too.
  const auto reply = platform::BoundedJSON::parse(keyvantfuzz::textOf(data, size));
  const searchclient::WidgetDataReplyParser parser({{}, {"1", "2", "3", "40000"}});
  // The same reply is read under all five actions, so an input need not say which it answers;
  // results are dropped.
  for (const char* action : {"fetchHelpaModuleDetails", "fetchMailFolderDetails", "fetchMailLabelDetails",
                             "fetchUserAvailability", "fetchOrgContacts"}) {
    parser.serviceDataFrom(action, reply);
  }
  return 0;
}
