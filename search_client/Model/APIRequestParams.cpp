/*
 * Fills in the destination and app identity that request parameters start with.
 */
#include "search_client/Model/APIRequestParams.h"

#include <utility>

#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/KSAPIClient.h"

namespace searchclient {

APIRequestParams::APIRequestParamsBuilder::APIRequestParamsBuilder(std::string apiPath)
    : apiPath_(std::move(apiPath)) {}

// The host is stored at construction, so a later change of configuration does not reach existing
// objects; setSearchServerURL can still replace it.
APIRequestParams::APIRequestParams(std::string apiPath)
    : searchServerURL_(KSAPIClient::configuredSearchServerHost()),
      apiPath_(std::move(apiPath)),
      appIdentifier_(APIRequestParamConstants::AppInfoParamValues::AppBundleID()),
      appPlatform_(APIRequestParamConstants::AppInfoParamValues::AppPlatform) {}

}  // namespace searchclient
