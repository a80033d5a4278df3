#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace searchclient {

// One service of the help-page search.
struct WebSiteService {
  std::string displayName;
  std::string serverName;

  bool operator==(const WebSiteService&) const = default;

  // One per object with texts "dN" and "pN", in order; the others are left out.
  static std::vector<WebSiteService> websiteServicesFromResponse(const nlohmann::json& services);
};

}  // namespace searchclient
