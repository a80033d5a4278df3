// Widget-data replies of the search server: the accessible services, the current user and every
// service's block.
#include <nlohmann/json.hpp>

#include "fuzz/FuzzInput.h"
#include "platform/foundation/BoundedJSON.h"
#include "search_client/Model/WidgetData/WidgetDataReplyParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto reply = platform::BoundedJSON::parse(keyvantfuzz::textOf(data, size));
  const searchclient::WidgetDataReplyParser parser(
      {{"quillos", "helpa", "staffa", "ledgr", "billr", "vaulto"}, {"1", "2", "3", "40000"}});
  parser.widgetDataFrom(reply);
  return 0;
}
