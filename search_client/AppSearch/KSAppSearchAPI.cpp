/*
 * Sends the search as a GET through the shared client and turns the JSON reply into a list of app
 * names. A transport error is logged and passed on as an AppSearchError, and a reply that is not
 * an object becomes INVALID_RESPONSE. Any other reply counts as a success, even when it yields no
 * names.
 */
#include "search_client/AppSearch/KSAppSearchAPI.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "search_client/AppSearch/AppSearchRequestParams.h"
#include "search_client/AppSearch/AppSearchResponse.h"
#include "search_client/AppSearch/KSAppSearchResponseKeys.h"
#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/Networks/KSAPIClient.h"

namespace searchclient {
namespace {

using Keys = KSAppSearchResponseKeys;

// An object without members passes too, as there is nothing to fail the test.
bool isObjectOfTexts(const nlohmann::json& value) {
  return value.is_object() &&
         std::all_of(value.begin(), value.end(), [](const auto& member) { return member.is_string(); });
}

// The app names, in reply order; none unless the reply is an app search whose every result holds
// texts only.
std::vector<std::string> appNames(const nlohmann::json& reply) {
  const auto service = reply.find(Keys::ServiceName);
  const auto results = reply.find(Keys::ResultObjects);
  if (service == reply.end() || *service != Keys::AppSearchServiceName) return {};
  // One unfit result empties the whole list: if the first holds only texts and the second also
  // holds a number, neither name is returned.
  if (results == reply.end() || !results->is_array() ||
      !std::all_of(results->begin(), results->end(), isObjectOfTexts)) {
    return {};
  }
  std::vector<std::string> names;
  for (const auto& result : *results) {
    // A result without a name is skipped, so there can be fewer names than results. The check
    // above makes the conversion to text sure to succeed.
    if (const auto name = result.find(Keys::AppName); name != result.end())
      names.push_back(name->get<std::string>());
  }
  return names;
}

}  // namespace

void KSAppSearchAPI::fetchAppSearchData(const AppSearchRequestParams& requestParams, Callback callback) {
  // The URL parts are made before the request is sent and the handler keeps only the callback, so
  // it does not refer to requestParams.
  KSAPIClient::sharedInstance()->taskForGETMethod(
      requestParams.toRequestURI(), KSAPIClient::kRequestFamilyPriority,
      [callback = std::move(callback)](std::optional<nlohmann::json> result,
                                       std::optional<APIRequestError> error) {
        if (error) {
          SearchClientKitLogger::errorLog("Error while fetching app Search Data", *error);
          callback(nullptr, AppSearchError(error->getErrorCode(), error->getErrorCause()));
          return;
        }
        // Reads the result unchecked, relying on the client to give one whenever it gives no
        // error.
        if (!result->is_object()) {
          callback(nullptr, AppSearchError(APIRequestErrorCode::INVALID_RESPONSE,
                                           "The related products reply is not a JSON object"));
          return;
        }
        callback(std::make_shared<AppSearchResponse>(std::nullopt, appNames(*result)), std::nullopt);
      });
}

}  // namespace searchclient
