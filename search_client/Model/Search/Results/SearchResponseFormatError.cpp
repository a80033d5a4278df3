/*
 * Builds the error of a malformed service block, looking up the word by which the message calls
 * the service while keeping the service key itself for the caller.
 */
#include "search_client/Model/Search/Results/SearchResponseFormatError.h"

#include <array>
#include <string_view>
#include <utility>

#include "search_client/Config/KSClientServiceNameConstants.h"

namespace searchclient {
namespace {

using K = KSClientServiceNameConstants;

// How each service is named in the message of its malformed block.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kServiceWords = {{
    {K::Quillo, "Quillo"},
    {K::Jabbro, "Jabbro"},
    {K::Tribo, "Tribo"},
    {K::Rolla, "Rolla"},
    {K::Staffa, "Staffa"},
    {K::Documents, "Scribo"},
    {K::Helpa, "Helpa"},
    {K::Salix, "Salix"},
    {K::Lorra, "Lorra"},
    {K::HelpPages, "Help Pages"},
    {K::Buildr, "Buildr"},
    {K::Chartr, "Chartr"},
    {K::Rereverov, "Rereverov"},
    {K::Blastr, "Blastr"},
    {K::Ledgr, "Ledgr"},
    {K::Billr, "Billr"},
    {K::Vaulto, "Vaulto"},
}};

// For a service outside the table it returns the argument's own view, so the result must not
// outlive the text passed in.
std::string_view serviceWord(std::string_view serviceName) {
  for (const auto& [key, word] : kServiceWords) {
    if (key == serviceName) return word;
  }
  return serviceName;
}

}  // namespace

SearchResponseFormatError::SearchResponseFormatError(std::string service, std::string msg)
    : serviceName_(std::move(service)), errorMsg_(std::move(msg)) {}

// For the key K::Documents the message reads "Invalid Search Response Format for Scribo Service",
// while serviceName() still gives the key. The word is copied into a string at once, so no view is
// kept.
SearchResponseFormatError SearchResponseFormatError::invalidFormat(const std::string& serviceName) {
  return SearchResponseFormatError(serviceName, "Invalid Search Response Format for " +
                                                    std::string(serviceWord(serviceName)) + " Service");
}

}  // namespace searchclient
