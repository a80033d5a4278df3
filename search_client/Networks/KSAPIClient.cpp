/*
 * Sends authenticated GET requests to the search server over one shared session. A request first
 * waits for the auth adapter's token, then builds its URL from host, path and encoded parameters
 * and starts a task. The reply is checked for a failed transfer or status before it is parsed as
 * JSON and handed over on the main queue. Contact requests take this same path, while the warm-up
 * builds its own request and ignores the outcome.
 */
#include "search_client/Networks/KSAPIClient.h"

#include <array>
#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/URLComponents.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "platform/net/URLSessionTask.h"
#include "search_client/Config/SearchClientKitBenchmarkTimer.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_client/Config/SearchClientKitErrorListener.h"
#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Model/Search/MetaData/SalixResultsMetaData.h"
#include "search_client/Networks/KSClientAuthAdapter.h"
#include "search_client/Networks/QueryItemEncoding.h"
#include "search_client/Networks/URLCache.h"
#include "search_client/Networks/UserAgentHelper.h"
#include "search_client/Utils/DecimalText.h"
#include "search_client/Utils/JSONKeyOrder.h"
#include "search_client/Utils/TextReplacement.h"

namespace searchclient {
namespace {

using Constants = APIRequestParamConstants;
using ImageValues = KSAPIClient::RollaPhotoAPIParamValues;

constexpr auto kAPIRequestTimeout = std::chrono::seconds(15);
// Appended straight to the host text, so it must keep its leading slash.
constexpr const char* kWarmupPath = "/api/warmup";
constexpr int kUnauthorized = 401;

// Read in both directions, by rawValue() and by the lookup from text, so one row keeps the two in
// agreement.
constexpr std::array<std::pair<ImageValues::ContactImageFileSize, std::string_view>, 3> kFileSizes = {{
    {ImageValues::ContactImageFileSize::Stamp, "stamp"},
    {ImageValues::ContactImageFileSize::Thumb, "thumb"},
    {ImageValues::ContactImageFileSize::Original, "original"},
}};

constexpr std::array<std::pair<ImageValues::ContactImageType, std::string_view>, 3> kImageTypes = {{
    {ImageValues::ContactImageType::User, "user"},
    {ImageValues::ContactImageType::Group, "group"},
    {ImageValues::ContactImageType::Org, "org"},
}};

// A value without a row gives an empty view, so a new enumerator needs a row in its table. The
// view points at a string literal and stays valid after the call.
template <typename Value, std::size_t Count>
std::string_view rawValueIn(const std::array<std::pair<Value, std::string_view>, Count>& table, Value value) {
  for (const auto& [candidate, text] : table) {
    if (candidate == value) return text;
  }
  return {};
}

// The comparison is exact and case-sensitive: "thumb" finds Thumb, while "Thumb" or an empty text
// finds nothing.
template <typename Value, std::size_t Count>
std::optional<Value> valueIn(const std::array<std::pair<Value, std::string_view>, Count>& table,
                             std::string_view text) {
  for (const auto& [value, candidate] : table) {
    if (candidate == text) return value;
  }
  return std::nullopt;
}

// Requests carry their token in a header, so the session is told not to set cookies.
std::shared_ptr<platform::net::URLSession> makeSession() {
  auto configuration = platform::net::URLSessionConfiguration::defaultSessionConfiguration();
  configuration.timeoutIntervalForRequest = kAPIRequestTimeout;
  configuration.httpShouldSetCookies = false;
  return platform::net::URLSession::sessionWithConfiguration(std::move(configuration));
}

// Does nothing while no listener is set.
void reportFailedStatus(int statusCode) {
  if (auto listener = KeloSearchClientKit::sharedInstance()->errorListener()) {
    listener->networkRequestFailed(statusCode);
  }
}

}  // namespace

std::string_view KSAPIClient::RollaPhotoAPIParamValues::rawValue(ContactImageFileSize size) {
  return rawValueIn(kFileSizes, size);
}

std::string_view KSAPIClient::RollaPhotoAPIParamValues::rawValue(ContactImageType type) {
  return rawValueIn(kImageTypes, type);
}

std::optional<KSAPIClient::RollaPhotoAPIParamValues::ContactImageFileSize>
KSAPIClient::RollaPhotoAPIParamValues::contactImageFileSizeFromRawValue(std::string_view text) {
  return valueIn(kFileSizes, text);
}

std::optional<KSAPIClient::RollaPhotoAPIParamValues::ContactImageType>
KSAPIClient::RollaPhotoAPIParamValues::contactImageTypeFromRawValue(std::string_view text) {
  return valueIn(kImageTypes, text);
}

// The static is built on the first call, and the language makes that safe when several threads
// call at once. It has to be owned by a shared_ptr, because the request methods call
// shared_from_this().
std::shared_ptr<KSAPIClient> KSAPIClient::sharedInstance() {
  static const auto client = std::make_shared<KSAPIClient>(PrivateTag());
  return client;
}

KSAPIClient::KSAPIClient(PrivateTag) : session_(makeSession()) {}

// Runs in two asynchronous stages, the token and then the transfer. The timer is created before
// the token is requested, so the time logged at the end includes the wait for it.
void KSAPIClient::taskForGETMethod(const SearchAPIURLComponents& apiURLComponents, float taskPriority,
                                   GETCompletion completionHandlerForGET) {
  auto timer = std::make_shared<SearchClientKitBenchmarkTimer>();
  auto adapter = KeloSearchClientKit::sharedInstance()->currentAuthAdapter();
  if (!adapter) return;
  // The components are copied because the caller's reference may be gone when the token arrives;
  // self keeps the session alive until then.
  adapter->getOAuthToken([self = shared_from_this(), adapter, components = apiURLComponents, taskPriority,
                          completion = std::move(completionHandlerForGET),
                          timer](std::optional<std::string> token, std::optional<platform::Error>) {
    // Only the token decides: the adapter's own error is ignored, and the completion gets the
    // general TOKEN_FETCH_ERROR.
    if (!token) {
      const double elapsed = timer->stop();
      SearchClientKitLogger::debugLog("ERROR:: Error in fetching OAuth token, total time taken: " +
                                      DecimalText::of(elapsed));
      completion(std::optional<nlohmann::json>(),
                 APIRequestError(APIRequestErrorCode::TOKEN_FETCH_ERROR, "Error in fetching token"));
      return;
    }
    const auto url = searchAPIURLFromParameters(withAppInfo(components.parameters()), components.hostURL(),
                                                components.apiPath());
    if (!url) {
      completion(std::optional<nlohmann::json>(),
                 APIRequestError(APIRequestErrorCode::BAD_REQUEST,
                                 "The search server host does not make a valid URL"));
      return;
    }
    platform::net::URLRequest request(*url);
    request.setHTTPMethod(Constants::HTTPMethod::GET);
    request.setValue(authorizationValue(*token), Constants::OAuthHeader::AuthHeaderName);
    request.setValue(UserAgentHelper::userAgent(), "User-Agent");
    request.setValue("gzip", "Accept-Encoding");
    request.setValue("application/json; charset=utf-8", "Accept");
    // handleReply() is static and takes the adapter and timer by reference, so this callback holds
    // shared pointers to both until the transfer ends.
    auto task = self->session_->dataTask(
        request, [adapter, timer, completion](std::optional<platform::Data> data,
                                              std::optional<platform::net::HTTPURLResponse> response,
                                              std::optional<platform::Error> error) {
          handleReply(data, response, error, *adapter, *timer, completion);
        });
    // The priority is set before resume(), which starts the transfer.
    task->setPriority(taskPriority);
    task->resume();
  });
}

void KSAPIClient::handleReply(const std::optional<platform::Data>& data,
                              const std::optional<platform::net::HTTPURLResponse>& response,
                              const std::optional<platform::Error>& error, KSClientAuthAdapter& adapter,
                              SearchClientKitBenchmarkTimer& timer, const GETCompletion& completion) {
  const auto fail = [&](APIRequestErrorCode code, std::string cause) {
    completion(std::optional<nlohmann::json>(), APIRequestError(code, std::move(cause)));
  };
  // This check also protects the use of *data below, since a missing body comes back as a failure.
  if (auto failure = transferFailure(data.has_value(), response, error, adapter, timer)) {
    completion(std::optional<nlohmann::json>(), std::move(failure));
    return;
  }
  // nlohmann::json sorts object keys by default, so the raw bytes are needed again after parsing
  // to recover the column order.
  auto decoded = platform::BoundedJSON::parse(*data);
  // A discarded value marks text that did not parse. The listener is told first, then the
  // completion runs on this same thread, not on the main queue.
  if (decoded.is_discarded()) {
    if (auto listener = KeloSearchClientKit::sharedInstance()->errorListener())
      listener->jsonDeserializationFailed();
    fail(APIRequestErrorCode::INVALID_RESPONSE, "Could not parse the data as JSON");
    return;
  }
  // The customer-relationship columns are tried in the order the server lists them.
  JSONKeyOrder::keepOrderOf(decoded,
                            std::string_view(reinterpret_cast<const char*>(data->data()), data->size()),
                            SalixResultsMetaData::kDataTypeColumnsKey);
  // The closure owns the decoded JSON; mutable lets it be moved out again into the completion,
  // where a const closure would have to copy it.
  platform::DispatchQueue::main()->async([completion, decoded = std::move(decoded)]() mutable {
    completion(std::optional<nlohmann::json>(std::move(decoded)), std::optional<APIRequestError>());
  });
}

// The order of the checks matters: a transfer error wins over any status, and a failing status
// wins over a missing body. The timer is stopped only when nothing failed.
std::optional<APIRequestError> KSAPIClient::transferFailure(
    bool bodyArrived, const std::optional<platform::net::HTTPURLResponse>& response,
    const std::optional<platform::Error>& error, KSClientAuthAdapter& adapter,
    SearchClientKitBenchmarkTimer& timer) {
  if (error) {
    return APIRequestError(APIRequestErrorCode::UNKNOWN_ERROR,
                           "There was an error with your request: " + error->localizedDescription());
  }
  // Without a response the status is 0, which matches no failing range, so the body alone decides.
  const int status = response ? response->statusCode() : 0;
  // This must come before the 4xx range, which includes 401 and would report NOT_FOUND without
  // calling checkAndLogout().
  if (status == kUnauthorized) {
    reportFailedStatus(status);
    adapter.checkAndLogout();
    return APIRequestError(APIRequestErrorCode::UNAUTHORIZED_ACCESS, "Unauthorized access");
  }
  // Any other client error ends here, so 403 and 429 also become NOT_FOUND; only the listener
  // receives the actual number.
  if (status >= 400 && status <= 499) {
    reportFailedStatus(status);
    return APIRequestError(APIRequestErrorCode::NOT_FOUND, "Resource not available on the server");
  }
  if (status >= 500 && status <= 599) {
    reportFailedStatus(status);
    return APIRequestError(APIRequestErrorCode::SERVER_ERROR, "Server error:");
  }
  // Statuses outside 400 to 599 are not examined further: a 302 with a body counts as success, and
  // a 204 without one as INVALID_RESPONSE.
  if (!bodyArrived)
    return APIRequestError(APIRequestErrorCode::INVALID_RESPONSE, "No data was returned by the request!");
  SearchClientKitLogger::debugLog("Total time taken for the HTTP GET request: " +
                                  DecimalText::of(timer.stop()));
  return std::nullopt;
}

// The configuration is read on each call, so a request built later follows a host that has changed
// since.
std::string KSAPIClient::configuredSearchServerHost() {
  const auto config = KeloSearchClientKit::sharedInstance()->searchClientKitConfig();
  return config ? config->searchServerHost() : Constants::SearchAPI::ApiHost;
}

std::optional<std::string> KSAPIClient::searchAPIURLFromParameters(const Parameters& parameters,
                                                                   const std::string& apiHost,
                                                                   const std::string& apiPath) {
  // Only the host text goes through the cache here; the path is set afterwards and replaces any
  // path the transformed host had.
  auto components = platform::URLComponents::make(URLCache::getTransformedURL(apiHost));
  if (!components) return std::nullopt;
  components->setPath(apiPath);
  // The query is already encoded, so it goes in through the percent-encoded setter; a plain one
  // would encode it again and turn "%20" into "%2520".
  components->setPercentEncodedQuery(QueryItemEncoding::encodedQuery(parameters));
  const auto url = components->url();
  // A host text without a scheme can still parse, as a relative URL that names no host; that
  // counts as absent too.
  if (!url || !url->host() || url->host()->empty()) return std::nullopt;
  return url->absoluteString();
}

void KSAPIClient::warmupNetworkCalls() {
  const auto urlText = URLCache::getTransformedURL(configuredSearchServerHost() + kWarmupPath);
  // The URL is checked before the adapter is asked, so an unusable host costs no token request.
  if (!platform::URL::make(urlText)) return;
  auto adapter = KeloSearchClientKit::sharedInstance()->currentAuthAdapter();
  if (!adapter) return;
  adapter->getOAuthToken(
      [self = shared_from_this(), urlText](std::optional<std::string> token, std::optional<platform::Error>) {
        if (!token) return;
        platform::net::URLRequest request(urlText);
        request.setValue(authorizationValue(*token), Constants::OAuthHeader::AuthHeaderName);
        // The task is created and started on the main queue, whichever thread delivered the token.
        // Its empty completion means that even a 401 here reaches neither the listener nor the
        // adapter.
        platform::DispatchQueue::main()->async(
            [self, request] { self->session_->dataTask(request, [](auto, auto, auto) {})->resume(); });
      });
}

// Wraps taskForGETMethod() and shares its rules: without an adapter the completion never runs, and
// a failure arrives on the thread that found it rather than on the main queue.
void KSAPIClient::getUserContacts(const std::string& type, std::int16_t start, std::int16_t fetchSize,
                                  ContactsCompletion completionHandlerForContactsResp) {
  const Parameters parameters = {{RollaAPIParamKeys::Action, type},
                                 {RollaAPIParamKeys::Start, start},
                                 {RollaAPIParamKeys::Limit, fetchSize}};
  taskForGETMethod(SearchAPIURLComponents(configuredSearchServerHost(),
                                          Constants::APIPaths::ServiceWidgetData, parameters),
                   platform::net::URLSessionTask::kDefaultPriority,
                   [completion = std::move(completionHandlerForContactsResp)](
                       std::optional<nlohmann::json> result, std::optional<APIRequestError> error) {
                     // The request error is logged whole, but the caller gets a general error with
                     // code 1 that keeps only the cause text.
                     if (error) {
                       SearchClientKitLogger::errorLog("Error while fetching user contacts", *error);
                       completion(std::optional<nlohmann::json>(),
                                  platform::Error::withDescription("getUserContacts", 1,
                                                                   "Error while searching user contacts: '" +
                                                                       error->getErrorCause() + "'"));
                       return;
                     }
                     completion(std::move(result), std::optional<platform::Error>());
                   });
}

std::optional<std::string> KSAPIClient::substituteKeyInMethod(const std::string& method,
                                                              const std::string& key,
                                                              const std::string& value) {
  // With key "id" and value "7", "/a/{id}/b" becomes "/a/7/b"; the braces are part of what is
  // replaced.
  const std::string placeholder = "{" + key + "}";
  // An absent result tells the caller that the placeholder was missing, which returning the
  // unchanged text would hide.
  if (method.find(placeholder) == std::string::npos) return std::nullopt;
  return TextReplacement::replacingOccurrences(method, placeholder, value);
}

// The argument is taken by value, so the caller's map stays as it was. Entries already under these
// two keys are overwritten.
KSAPIClient::Parameters KSAPIClient::withAppInfo(Parameters parameters) {
  parameters[Constants::AppInfoParamKeys::AppPlatform] = Constants::AppInfoParamValues::AppPlatform;
  parameters[Constants::AppInfoParamKeys::AppPackage] = Constants::AppInfoParamValues::AppBundleID();
  return parameters;
}

// Nothing is inserted between the two parts, so any separator has to belong to the prefix.
std::string KSAPIClient::authorizationValue(const std::string& token) {
  return std::string(Constants::OAuthHeader::OAuthTokenPrefix) + token;
}

}  // namespace searchclient
