#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Error.h"

namespace platform::ui {
class Image;
}

namespace searchkit {

// Loads the photos of the user's contacts.
class ImageAPIClient {
 public:
  using ImageCompletion =
      std::function<void(std::shared_ptr<const platform::ui::Image> image, std::optional<platform::Error> error)>;

  static ImageAPIClient& shared() {
    static ImageAPIClient client;
    return client;
  }
  // The photo download is still to come: every contact answers without a photo, at once.
  void getContactImage(std::int64_t /*kuid*/, const ImageCompletion& completionHandlerForImage) {
    completionHandlerForImage(nullptr, std::nullopt);
  }
};

}  // namespace searchkit
