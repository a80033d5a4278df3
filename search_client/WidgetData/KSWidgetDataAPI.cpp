/*
 * Sends a widget-data request as a GET and turns the reply into a response or an error for the
 * callback. The presence of an action in the request decides how the reply is parsed: as one piece
 * of service data, or as the full widget data. Each path through the reply handler calls the
 * callback once and returns. The parser is built for each reply from the framework's configuration
 * lists.
 */
#include "search_client/WidgetData/KSWidgetDataAPI.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "search_client/Config/ClientKitEventTracker.h"
#include "search_client/Config/SearchClientKitConfigKeys.h"
#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/WidgetData/WidgetDataReplyParser.h"
#include "search_client/Model/WidgetData/WidgetDataResponse.h"
#include "search_client/Networks/KSAPIClient.h"
#include "search_client/WidgetData/WidgetDataRequestParams.h"

namespace searchclient {
namespace {

// A setting that is absent or not a list of texts counts as an empty list.
std::vector<std::string> textsUnder(const platform::PropertyValue::Dictionary& properties, const char* key) {
  const auto entry = properties.find(key);
  const auto* array = entry == properties.end() ? nullptr : entry->second.arrayValue();
  std::vector<std::string> texts;
  if (!array) return texts;
  for (const auto& value : *array) {
    const auto* text = value.stringValue();
    // One element that is no text voids the whole list, including the texts already gathered.
    if (!text) return {};
    texts.push_back(*text);
  }
  return texts;
}

// Called when a successful reply arrives, so the lists are those configured at that moment and not
// when the request was sent.
WidgetDataReplyParser::Settings frameworkSettings() {
  const auto& properties = KeloSearchClientKit::sharedInstance()->frameworkConfigPropertyList();
  return {textsUnder(properties, SearchClientKitConfigKeys::SupportedServicesKey),
          textsUnder(properties, SearchClientKitConfigKeys::SupportedHelpaModulesKey)};
}

}  // namespace

void KSWidgetDataAPI::fetchWidgetData(std::shared_ptr<const WidgetDataRequestParams> requestParams,
                                      Callback callback) {
  // Worked out before the call, because the lambda's capture moves the request pointer away. The
  // handler keeps the request alive and reads its action again when the reply comes.
  const auto components = requestParams->toRequestURI();
  KSAPIClient::sharedInstance()->taskForGETMethod(
      components, KSAPIClient::kRequestFamilyPriority,
      [requestParams = std::move(requestParams), callback = std::move(callback)](
          std::optional<nlohmann::json> result, std::optional<APIRequestError> error) {
        // Without an error the code below dereferences the result, so the transport must supply
        // one of the two.
        if (error) {
          ClientKitEventTracker::invalidWidgetDataResponse();
          SearchClientKitLogger::errorLog("Error while fetching widget data", *error);
          callback(nullptr, WidgetDataError(error->getErrorCode(), error->getErrorCause()));
          return;
        }
        const WidgetDataReplyParser parser(frameworkSettings());
        if (const auto& action = requestParams->getAction()) {
          auto response = std::make_shared<WidgetDataResponse>();
          // This branch answers without an error whatever the parser makes of the reply; just the
          // service part of the response is filled.
          response->serviceDataResponse = parser.serviceDataFrom(*action, *result);
          callback(std::move(response), std::nullopt);
          return;
        }
        // An empty result here means the reply could not be used, and is reported as an invalid
        // response although the transport succeeded.
        auto response = parser.widgetDataFrom(*result);
        if (!response) {
          callback(nullptr, WidgetDataError(APIRequestErrorCode::INVALID_RESPONSE,
                                            "The widget data names no current user with a numeric userKUID"));
          return;
        }
        callback(std::make_shared<WidgetDataResponse>(std::move(*response)), std::nullopt);
      });
}

}  // namespace searchclient
