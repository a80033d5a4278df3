/*
 * Builds contact-photo addresses and downloads images over the shared URL session. getContactImage
 * and getImageDataForURL both turn their input into a URL and go through taskForGETImage, which
 * decides on the token, makes one request and sorts its outcome into data or an error. Errors
 * built by failure() share one domain and code and reach the debug log before the caller sees
 * them. Decoded contact photos live in one process-wide memory cache, read before a request and
 * filled after a successful decode.
 */
#include "search_ui/ImageAPIClient.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/URLComponents.h"
#include "platform/images/ImageCache.h"
#include "platform/net/HTTPURLResponse.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "platform/net/URLSessionTask.h"
#include "platform/ui/Image.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/KSAPIClient.h"
#include "search_ui/Config/SearchKitURLConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Utils/URLValidator.h"

namespace searchkit {
namespace {

using OAuthHeader = searchclient::APIRequestParamConstants::OAuthHeader;
using PhotoAPI = searchclient::KSAPIClient::RollaPhotoAPI;
using PhotoKeys = searchclient::KSAPIClient::RollaPhotoAPIParamKeys;
using searchclient::SearchClientKitLogger;

constexpr const char* kSecurePrefix = "https://";
constexpr const char* kFailureLogPrefix = "Error while fetching the image- ";
constexpr const char* kImageDataFailure = "Error while fetching the user image data from server";
constexpr const char* kContactImageFailure = "Error while fetching the contact image from server";
constexpr const char* kThumbnail = "thumb";
constexpr const char* kUserPhoto = "user";

// The log line gets the prefix, while the returned error carries the bare message, so text shown
// from the error stays free of it.
platform::Error failure(const std::string& message) {
  SearchClientKitLogger::debugLog(kFailureLogPrefix + message);
  return platform::Error::withDescription(ImageAPIClient::kErrorDomain, ImageAPIClient::kErrorCode, message);
}

// Without an adapter the search client never answers a token question, so it is not asked.
bool canAskForToken() {
  // A null configuration counts as no adapter; the order of the test keeps authAdapter() from
  // being called through a null pointer.
  const auto config = searchclient::KeloSearchClientKit::sharedInstance()->searchClientKitConfig();
  return config && config->authAdapter();
}

}  // namespace

ImageAPIClient::ImageAPIClient() : session_(platform::net::URLSession::shared()) {}

ImageAPIClient& ImageAPIClient::sharedInstance() {
  // Built at the first call; C++ makes the initialisation of a local static safe when several
  // threads arrive together.
  static ImageAPIClient client;
  return client;
}

platform::images::ImageCache& ImageAPIClient::imageCache() {
  static platform::images::ImageCache cache;
  return cache;
}

// The client and its session stay as they are, so downloads under way still finish and may store
// their photo after this.
void ImageAPIClient::reset() { imageCache().clearMemory(); }

void ImageAPIClient::taskForGETImage(const platform::URL& imageURL, DataCompletion completionHandlerForImage) {
  // Both the token answer and the reply need the completion, so the nested callbacks share one
  // object instead of each copying it.
  auto completion = std::make_shared<DataCompletion>(std::move(completionHandlerForImage));
  // Captures the session and not the client, so a request waiting for its token depends on nothing
  // but its own captures.
  const auto send = [session = session_, imageURL, completion](std::optional<std::string> token) {
    platform::net::URLRequest request(imageURL.absoluteString());
    if (token) request.addValue(OAuthHeader::OAuthTokenPrefix + *token, OAuthHeader::AuthHeaderName);
    session
        ->dataTask(request,
                   [completion](std::optional<platform::Data> data,
                                std::optional<platform::net::HTTPURLResponse> response,
                                std::optional<platform::Error> error) {
                     // The order matters: a failed transport may bring no response, so its error
                     // is reported first, then the status, then the body. A 404 with a body gives
                     // the status message, a 204 without one the no-data message.
                     if (error) {
                       return (*completion)(std::nullopt, failure(kTransportErrorMessage + error->description()));
                     }
                     if (!response || response->statusCode() < 200 || response->statusCode() > 299) {
                       return (*completion)(std::nullopt, failure(kStatusMessage));
                     }
                     // Past this check the data is present and not empty, which getContactImage
                     // relies on when it dereferences it after seeing no error.
                     if (!data || data->empty()) return (*completion)(std::nullopt, failure(kNoDataMessage));
                     (*completion)(std::move(data), std::nullopt);
                   })
        ->resume();
  };
  // The check reads the same text the request is built from, so the token decision and the request
  // concern one address.
  if (!URLValidator::isTrustedImageURL(imageURL.absoluteString())) return send(std::nullopt);
  if (!canAskForToken()) return (*completion)(std::nullopt, failure(kNoTokenMessage));
  searchclient::KeloSearchClientKit::sharedInstance()->getToken(
      [send, completion](std::optional<std::string> token, std::optional<platform::Error>) {
        // The token answer's own error is dropped; the caller sees the token message whatever the
        // cause was.
        if (!token) return (*completion)(std::nullopt, failure(kNoTokenMessage));
        send(std::move(token));
      });
}

void ImageAPIClient::getImageDataForURL(const std::string& url, DataCompletion completionHandlerForImage) {
  const auto address = platform::URL::make(url);
  // Answered before any request, on the caller's thread.
  if (!address) {
    const auto error = failure(kNotAnAddressMessage);
    SearchClientKitLogger::errorLog(kImageDataFailure, error);
    return completionHandlerForImage(std::nullopt, error);
  }
  taskForGETImage(*address, [completion = std::move(completionHandlerForImage)](std::optional<platform::Data> data,
                                                                                std::optional<platform::Error> error) {
    if (error) SearchClientKitLogger::errorLog(kImageDataFailure, *error);
    // A moved-from optional still holds a value, so the test on the error gives the same result
    // whichever argument is built first.
    completion(error ? std::nullopt : std::move(data), std::move(error));
  });
}

void ImageAPIClient::getContactImage(std::int64_t kuid, ImageCompletion completionHandlerForImage) {
  const auto address = getContactImageURL(kuid);
  if (!address) {
    const auto error = failure(kNotAnAddressMessage);
    SearchClientKitLogger::errorLog(kContactImageFailure, error);
    return completionHandlerForImage(nullptr, error);
  }
  // The key is the whole address, so a photo is found again while the configured host, its
  // rewriting and the kuid produce the same text.
  const auto key = address->absoluteString();
  // Downloads under way are not shared: a second call for the same contact before the first has
  // stored its photo makes its own request.
  if (auto cached = imageCache().imageFromMemory(key)) return completionHandlerForImage(std::move(cached), std::nullopt);
  taskForGETImage(*address, [key, completion = std::move(completionHandlerForImage)](
                                std::optional<platform::Data> data, std::optional<platform::Error> error) {
    if (error) {
      SearchClientKitLogger::errorLog(kContactImageFailure, *error);
      return completion(nullptr, std::move(error));
    }
    // Checking a photo's pixels takes a while: not on the queue that delivers every reply of the
    // shared session, sign-in token refreshes among them.
    platform::DispatchQueue::global()->async([key, completion, data = std::move(*data)]() mutable {
      auto image = platform::ui::Image::fromData(std::move(data));
      if (!image) return completion(nullptr, platform::Error{});
      // Stored before the completion runs, so a call for the same contact made from inside it is
      // answered from memory.
      imageCache().store(key, image);
      completion(std::move(image), std::nullopt);
    });
  });
}

std::optional<platform::URL> ImageAPIClient::getContactImageURL(std::int64_t kuid) {
  return rollaImageURLFromParameters(
      {{PhotoKeys::ContactID, std::to_string(kuid)}, {PhotoKeys::FileSize, kThumbnail}, {PhotoKeys::PhotoType, kUserPhoto}},
      std::nullopt);
}

std::optional<platform::URL> ImageAPIClient::rollaImageURLFromParameters(
    const Parameters& parameters, const std::optional<std::string>& withPathExtension) {
  // The start-up stores the URL configuration from a background task, so a call made right after
  // it may still find none and gets no address.
  const auto config = KeloSearchKit::sharedInstance()->searchKitConfig();
  const auto urls = config ? config->searchKitURLConfig() : nullptr;
  if (!urls || urls->rollaServerHost.empty()) return std::nullopt;
  // A bare host would parse as a path, with neither scheme nor host.
  auto host = urls->rollaServerHost;
  if (host.find(kSecurePrefix) == std::string::npos) host = kSecurePrefix + host;
  // The host is rewritten before the path and query are set, so the rewriting does not see them.
  auto components = platform::URLComponents::make(searchclient::KeloSearchClientKit::sharedInstance()->getTransformedURL(host));
  if (!components) return std::nullopt;
  components->setPath(std::string(PhotoAPI::ApiPath) + withPathExtension.value_or(""));
  std::vector<platform::URLQueryItem> items;
  // Items keep the order of the parameters, so equal calls give equal text, as the photo cache's
  // key requires.
  for (const auto& [name, value] : parameters) items.push_back({name, value});
  components->setQueryItems(items);
  return components->url();
}

}  // namespace searchkit
