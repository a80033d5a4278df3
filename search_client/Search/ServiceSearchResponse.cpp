/*
 * Turns one streamed event's payload into a response for a single service, filling it in stages:
 * name, empty result list, then parsed records and metadata. Each early return leaves the response
 * at the stage it had reached.
 */
#include "search_client/Search/ServiceSearchResponse.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/Search/SearchReplyParser.h"

namespace searchclient {
namespace {

using K = KSClientServiceNameConstants;

// The services the server streams; the names are compared exactly, portal suffixes included.
constexpr std::array<std::string_view, 12> kStreamedServices = {
    K::Quillo, K::Jabbro, K::Tribo, K::Rolla,     K::Staffa, K::Documents,
    K::Helpa,  K::Salix,  K::Lorra, K::HelpPages, K::Buildr, K::Chartr,
};

}  // namespace

ServiceSearchResponse::Outcome ServiceSearchResponse::fromDictionary(const nlohmann::json& dictionary,
                                                                     const SearchReplyParser& parser) {
  auto response = std::make_shared<ServiceSearchResponse>();
  const auto name = dictionary.find("service_name");
  // Returns with the result list absent, which callers can tell from the empty list set below for
  // a named service.
  if (name == dictionary.end() || !name->is_string()) return response;
  const auto serviceName = name->get<std::string>();
  response->setServiceName(serviceName);
  response->setSearchResults(std::vector<std::shared_ptr<SearchResult>>());
  // A service outside the list is logged and returned with its name and an empty list, so its
  // "search_result" is never looked at.
  if (std::find(kStreamedServices.begin(), kStreamedServices.end(), serviceName) == kStreamedServices.end()) {
    SearchClientKitLogger::warningLog("Unknown service encountered, service name: " + serviceName);
    return response;
  }
  const auto block = dictionary.find("search_result");
  // Only a listed service can fail this way; the error carries its name.
  if (block == dictionary.end() || !block->is_object())
    return SearchResponseFormatError::invalidFormat(serviceName);
  // The parser can rely on the block being a JSON object.
  auto parsed = parser.streamedServiceResults(serviceName, *block);
  response->setSearchResults(std::move(parsed.results));
  response->setServiceMetaData(std::move(parsed.metaData));
  return response;
}

}  // namespace searchclient
