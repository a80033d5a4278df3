/*
 * Collects the services of a JSON array that carry both a display name and a server name. The
 * others are passed over without a log line or report, and the parse goes on.
 */
#include "search_client/Model/WidgetData/WebSiteService.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

std::vector<WebSiteService> WebSiteService::websiteServicesFromResponse(const nlohmann::json& services) {
  std::vector<WebSiteService> result;
  if (!services.is_array()) return result;
  for (const auto& service : services) {
    const JSONFieldReader reader(service);
    auto displayName = reader.text("dN");
    auto serverName = reader.text("pN");
    // Both texts are moved out only once both are known to be present.
    if (displayName && serverName) result.push_back({std::move(*displayName), std::move(*serverName)});
  }
  return result;
}

}  // namespace searchclient
