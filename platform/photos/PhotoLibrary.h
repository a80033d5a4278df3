#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/photos/PhotoAsset.h"

namespace platform::photos {

enum class AuthorizationStatus { notDetermined = 0, restricted = 1, denied = 2, authorized = 3, limited = 4 };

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
  // Adds a photo whose bytes `draw` makes when they are first read.
  std::shared_ptr<const PhotoAsset> addDrawnPhoto(std::string filename, PhotoAsset::Drawing draw, double creationDate,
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
