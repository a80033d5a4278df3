#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"

namespace platform::photos {

enum class AuthorizationStatus { notDetermined = 0, restricted = 1, denied = 2, authorized = 3, limited = 4 };

// One photo of the library: its bytes as stored (PNG or JPEG), its file name, creation time
// (seconds since 1970) and, when the library keeps it in a file, that file's address.
struct PhotoAsset {
  std::string localIdentifier;
  std::string filename;
  double creationDate = 0;
  Data bytes;
  std::optional<std::string> fileURL;
};

// The device's photo library: who may read it and what it holds. The device (its shell or a test)
// decides the answer to an authorisation request and seeds the photos. Any thread.
class PhotoLibrary {
 public:
  using AuthorizationHandler = std::function<void(AuthorizationStatus)>;

  static PhotoLibrary& shared();
  // Forgets every photo and the decision: not determined, answered with authorised.
  static void reset();

  AuthorizationStatus authorizationStatus() const;
  // A status not yet determined becomes the device's answer; the handler gets the status on the
  // main queue, later.
  void requestAuthorization(AuthorizationHandler handler);
  void setAuthorizationAnswer(AuthorizationStatus answer);
  // Decides the status at once, as if the user had answered before.
  void setAuthorizationStatus(AuthorizationStatus status);

  // Adds a photo; its identifier is given by the library.
  std::shared_ptr<const PhotoAsset> addPhoto(std::string filename, Data bytes, double creationDate,
                                             std::optional<std::string> fileURL = std::nullopt);
  // Every image asset, oldest first (equal times in the order they were added).
  std::vector<std::shared_ptr<const PhotoAsset>> fetchImageAssetsByCreationDate() const;

 private:
  mutable std::mutex mutex_;
  AuthorizationStatus status_ = AuthorizationStatus::notDetermined;
  AuthorizationStatus answer_ = AuthorizationStatus::authorized;
  std::vector<std::shared_ptr<const PhotoAsset>> assets_;
  int nextIdentifier_ = 1;
};

}  // namespace platform::photos
