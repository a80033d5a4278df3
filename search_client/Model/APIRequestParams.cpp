#include "search_client/Model/APIRequestParams.h"

#include <utility>

#include "search_client/Config/SearchClientKitConfig.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestParamConstants.h"

namespace searchclient {

APIRequestParams::APIRequestParamsBuilder::APIRequestParamsBuilder(std::string apiPath)
    : apiPath_(std::move(apiPath)) {}

APIRequestParams::APIRequestParams(std::string apiPath)
    : apiPath_(std::move(apiPath)),
      appIdentifier_(APIRequestParamConstants::AppInfoParamValues::AppBundleID()),
      appPlatform_(APIRequestParamConstants::AppInfoParamValues::AppPlatform) {
  const auto config = KeloSearchClientKit::sharedInstance()->searchClientKitConfig();
  searchServerURL_ = config ? config->searchServerHost() : APIRequestParamConstants::SearchAPI::ApiHost;
}

}  // namespace searchclient
