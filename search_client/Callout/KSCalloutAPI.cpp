/*
 * Fetches callout records and downloads attachments, answering through the callbacks it is handed.
 * A callout goes out through the shared KSAPIClient, and its JSON reply is parsed by a parser
 * picked from the service named in the request, not from anything in the reply. An attachment
 * first needs a token from the auth adapter, then gets a session of its own and ends as a file on
 * disk. Failures from either path reach the callback as an error with no result beside it. The
 * callbacks capture what they need by shared ownership, because they can run after the fetching
 * method has returned.
 */
#include "search_client/Callout/KSCalloutAPI.h"

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/net/URLError.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "search_client/Callout/CalloutRequestParams.h"
#include "search_client/Callout/CalloutResponse.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Config/SearchClientKitBenchmarkTimer.h"
#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Model/Callout/CalloutReplyParser.h"
#include "search_client/Networks/KSAPIClient.h"
#include "search_client/Networks/KSClientAuthAdapter.h"
#include "search_client/Networks/UserAgentHelper.h"
#include "search_client/Utils/DecimalText.h"

namespace searchclient {
namespace {

using Services = KSClientServiceNameConstants;

constexpr auto kAttachmentRequestTimeout = std::chrono::seconds(90);
constexpr auto kAttachmentResourceTimeout = std::chrono::seconds(120);

// The record of the service the request named; none for a reply that is not an object, and for a
// service without a parser, a request naming none included.
std::unique_ptr<AbstractCalloutResult> calloutFrom(const CalloutRequestParams::Fields& request,
                                                   const nlohmann::json& reply) {
  const auto service = request.serviceName.value_or("");
  if (service == Services::Quillo) return CalloutReplyParser::quilloCalloutFromResponse(reply);
  if (service == Services::Tribo) return CalloutReplyParser::triboCalloutFromResponse(reply);
  // Only this parser is also handed a value from the request, the module that was asked for.
  if (service == Services::Helpa)
    return CalloutReplyParser::helpaCalloutFromResponse(reply, request.helpaModule);
  if (service == Services::Salix) return CalloutReplyParser::salixCalloutFromResponse(reply);
  if (service == Services::Lorra) return CalloutReplyParser::lorraCalloutFromResponse(reply);
  if (service == Services::HelpPages) return CalloutReplyParser::helpPageCalloutFromResponse(reply);
  if (service == Services::Blastr) return CalloutReplyParser::blastrCalloutFromResponse(reply);
  // A request for "ledgr", say, has a service key but no branch above, so it ends here and is
  // answered as an invalid response even if its reply is sound.
  SearchClientKitLogger::debugLog("Inconsistent State");
  return nullptr;
}

// Builds a fresh session for each call, so the limits set here apply to attachments alone and
// ending one session cannot disturb another download.
std::shared_ptr<platform::net::URLSession> makeAttachmentSession() {
  auto configuration = platform::net::URLSessionConfiguration::defaultSessionConfiguration();
  configuration.timeoutIntervalForRequest = kAttachmentRequestTimeout;
  configuration.timeoutIntervalForResource = kAttachmentResourceTimeout;
  // The token travels in the Authorization header that fetchAttachmentData sets, so the request
  // does not depend on cookies.
  configuration.httpShouldSetCookies = false;
  // 256 * 1024 * 1024 is 268435456 bytes. Going over it is what the download completion looks for
  // as dataLengthExceedsMaximum.
  configuration.maximumResponseBodyBytes = KSCalloutAPI::kMaximumAttachmentBytes;
  // A file comes as its server sends it, name and type included: the protocols that serve images
  // to web views must not answer a download whose address looks like one of theirs.
  configuration.usesRegisteredProtocolClasses = false;
  return platform::net::URLSession::sessionWithConfiguration(std::move(configuration));
}

}  // namespace

// The callback gets either a response and no error, or a null response and an error.
void KSCalloutAPI::fetchCalloutData(std::shared_ptr<const CalloutRequestParams> calloutRequestParams,
                                    CalloutRequestCallback calloutRequestCallback) {
  // Built before the call because the lambda's capture moves the parameters' pointer away, and C++
  // does not fix the order in which a call's arguments are evaluated.
  const auto components = calloutRequestParams->toRequestURI();
  KSAPIClient::sharedInstance()->taskForGETMethod(
      components, KSAPIClient::kRequestFamilyPriority,
      [request = std::move(calloutRequestParams), callback = std::move(calloutRequestCallback)](
          std::optional<nlohmann::json> result, std::optional<APIRequestError> error) {
        // Must come before the parsing below, which dereferences the result without a check and so
        // relies on it being present whenever there is no error.
        if (error) {
          callback(nullptr, CalloutError(error->getErrorCode(), error->getErrorCause()));
          return;
        }
        auto callout = calloutFrom(request->fields(), *result);
        // CalloutResponse dereferences its record without a check, so a null one has to stop here.
        // An unsupported service and an unreadable reply both end in this one error.
        if (!callout) {
          callback(nullptr,
                   CalloutError(APIRequestErrorCode::INVALID_RESPONSE, "Callout response is not valid"));
          return;
        }
        callback(std::make_shared<CalloutResponse>(std::move(callout)), std::nullopt);
      });
}

void KSCalloutAPI::fetchAttachmentData(const std::string& url, AttachmentCompletion attCalloutResponse) {
  // Started before the token is requested, so the time it gives includes the wait for the token.
  // It is shared because both nested callbacks use it after this method has returned.
  auto timer = std::make_shared<SearchClientKitBenchmarkTimer>();
  auto adapter = KeloSearchClientKit::sharedInstance()->currentAuthAdapter();
  if (!adapter) return;
  // The adapter is captured here and again by the download's completion, which passes it on by
  // reference and so needs it alive until the transfer has ended.
  adapter->getOAuthToken([adapter, url, timer, completion = std::move(attCalloutResponse)](
                             std::optional<std::string> token, std::optional<platform::Error>) {
    // Only the absence of a token decides; the adapter's own error is not passed on, and the
    // caller sees TOKEN_FETCH_ERROR whatever the cause.
    if (!token) {
      SearchClientKitLogger::debugLog("ERROR:: Error in fetching OAuth token, total time taken: " +
                                      DecimalText::of(timer->stop()));
      completion(std::nullopt, std::nullopt,
                 APIRequestError(APIRequestErrorCode::TOKEN_FETCH_ERROR, "Error in fetching token"));
      return;
    }
    platform::net::URLRequest request(url);
    request.setHTTPMethod(APIRequestParamConstants::HTTPMethod::GET);
    request.setValue(KSAPIClient::authorizationValue(*token),
                     APIRequestParamConstants::OAuthHeader::AuthHeaderName);
    request.setValue(UserAgentHelper::userAgent(), "User-Agent");
    request.setValue("gzip", "Accept-Encoding");
    request.setValue("application/json; charset=utf-8", "Accept");
    auto session = makeAttachmentSession();
    // The completion holds the session until the download has ended, then lets it go.
    auto task = session->downloadTask(
        request, [session, adapter, timer, completion](std::optional<std::filesystem::path> location,
                                                       std::optional<platform::net::HTTPURLResponse> response,
                                                       std::optional<platform::Error> error) mutable {
          session->finishTasksAndInvalidate();
          // Empties the captured pointer itself, which is why the lambda is mutable. Doing it
          // ahead of the branches means that each return below leaves the session released.
          session.reset();
          // Tested before the general failure check so that an oversized file gets its own code
          // and message. The domain is compared too, since an error code has a meaning only within
          // its domain.
          if (error && error->domain == platform::net::URLError::kDomain &&
              error->code == platform::net::URLError::dataLengthExceedsMaximum) {
            completion(std::nullopt, std::nullopt,
                       APIRequestError(
                           APIRequestErrorCode::RESPONSE_TOO_LARGE,
                           "The file is larger than " + std::to_string(kMaximumAttachmentBytes) + " bytes"));
            return;
          }
          // Judges the transfer from whether a file arrived, the response and the error together;
          // an empty answer means the download succeeded.
          if (auto failure =
                  KSAPIClient::transferFailure(location.has_value(), response, error, *adapter, *timer)) {
            completion(std::nullopt, std::nullopt, std::move(failure));
            return;
          }
          // On success the caller gets the path of the file rather than its bytes, with the
          // response that describes it.
          completion(std::move(location), std::move(response), std::nullopt);
        });
    task->resume();
  });
}

}  // namespace searchclient
