#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/URL.h"

namespace platform::images {
class ImageCache;
}

namespace platform::net {
class URLSession;
}

namespace platform::ui {
class Image;
}

namespace searchkit {

// Downloads the images the search servers serve only to the signed-in user (contact photos,
// images inside callouts) with the user's token, and keeps decoded contact photos in memory.
// Callable from any thread. Completions run on the URL session's queue, a cached photo's at once
// on the caller's thread, and every call completes exactly once.
class ImageAPIClient {
 public:
  using DataCompletion = std::function<void(std::optional<platform::Data> data, std::optional<platform::Error> error)>;
  using ImageCompletion =
      std::function<void(std::shared_ptr<const platform::ui::Image> image, std::optional<platform::Error> error)>;
  // Query items in order: a name and the text of its value.
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  static constexpr const char* kErrorDomain = "taskForGETMethod";
  static constexpr int kErrorCode = 1;
  static constexpr const char* kNoTokenMessage = "Error in fetching token";
  static constexpr const char* kTransportErrorMessage = "There was an error with your request: ";
  static constexpr const char* kStatusMessage = "Your request returned a status code other than 2xx!";
  static constexpr const char* kNoDataMessage = "No data was returned by the request!";
  static constexpr const char* kNotAnAddressMessage = "The image address does not form a URL!";

  static ImageAPIClient& sharedInstance();
  // Empties the contact photo cache, for tests.
  static void reset();
  // Contact photos by the text of their address; only decoded photos are kept.
  static platform::images::ImageCache& imageCache();

  // The authenticated download. The token goes only to an https address on a trusted host; any
  // other address is loaded without it.
  void taskForGETImage(const platform::URL& imageURL, DataCompletion completionHandlerForImage);
  // The raw bytes of an image address given as text.
  void getImageDataForURL(const std::string& url, DataCompletion completionHandlerForImage);
  // The contact's photo, from memory or downloaded. A photo that does not decode gives an empty
  // error and is not kept.
  void getContactImage(std::int64_t kuid, ImageCompletion completionHandlerForImage);
  // The photo address on the contacts server; absent when the configured host does not parse.
  std::optional<platform::URL> getContactImageURL(std::int64_t kuid);
  // "https://" and the configured contacts host, rewritten for the user, with the path
  // "/file/download" plus the extension and one query item per parameter; absent without a
  // configured host or when it does not parse.
  std::optional<platform::URL> rollaImageURLFromParameters(const Parameters& parameters,
                                                           const std::optional<std::string>& withPathExtension);

  // Session details the client keeps room for; nothing of the kit sets or sends them.
  std::optional<std::string> requestToken;
  std::optional<std::string> sessionID;
  std::optional<std::int64_t> userID;

 private:
  ImageAPIClient();

  std::shared_ptr<platform::net::URLSession> session_;
};

}  // namespace searchkit
