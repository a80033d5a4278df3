#pragma once

#include <string>

#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/KSAPIClient.h"

namespace searchkit {

// The servers the framework's own loaders reach, host names without scheme or path. Start-up
// fills a new one from the property lists and publishes it whole.
class SearchKitURLConfig {
 public:
  std::string searchServerHost = searchclient::APIRequestParamConstants::SearchAPI::ApiHost;
  std::string rollaServerHost = searchclient::KSAPIClient::RollaPhotoAPI::ApiHost;
  std::string scriboServerHost = searchclient::KSAPIClient::ScriboResourceAPI::ApiHost;
  std::string triboServerHost = searchclient::KSAPIClient::TriboPhotoAPI::ApiHost;
};

}  // namespace searchkit
