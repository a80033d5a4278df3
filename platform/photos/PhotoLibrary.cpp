/*
 * Keeps the photos and the read permission in one process-wide object, with one mutex guarding the
 * status, the prepared answer, the list and the identifier counter. Assets are shared as pointers
 * to const, so a fetched list stays valid after a reset empties the library. Fetching does not
 * consult the status; that check is up to the caller.
 */
#include "platform/photos/PhotoLibrary.h"

#include <algorithm>

#include "platform/foundation/DispatchQueue.h"

namespace platform::photos {

PhotoLibrary& PhotoLibrary::shared() {
  static PhotoLibrary library;
  return library;
}

void PhotoLibrary::reset() {
  PhotoLibrary& library = shared();
  std::lock_guard lock(library.mutex_);
  library.status_ = AuthorizationStatus::notDetermined;
  library.answer_ = AuthorizationStatus::authorized;
  library.assets_.clear();
  library.nextIdentifier_ = 1;
}

AuthorizationStatus PhotoLibrary::authorizationStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void PhotoLibrary::requestAuthorization(AuthorizationHandler handler) {
  AuthorizationStatus status;
  {
    std::lock_guard lock(mutex_);
    // A status already decided stays, so an answer set afterwards does not alter it.
    if (status_ == AuthorizationStatus::notDetermined) status_ = answer_;
    status = status_;
  }
  // Queued after the lock is released, so the handler may call the library again without deadlock.
  if (handler) DispatchQueue::main()->async([handler = std::move(handler), status] { handler(status); });
}

void PhotoLibrary::setAuthorizationAnswer(AuthorizationStatus answer) {
  std::lock_guard lock(mutex_);
  answer_ = answer;
}

void PhotoLibrary::setAuthorizationStatus(AuthorizationStatus status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

std::shared_ptr<const PhotoAsset> PhotoLibrary::addPhoto(std::string filename, Data bytes, double creationDate,
                                                         std::optional<std::string> fileURL) {
  // The drawing moves the bytes out, so it is good for one call only.
  return addDrawnPhoto(std::move(filename), [bytes = std::move(bytes)]() mutable { return std::move(bytes); },
                       creationDate, std::move(fileURL));
}

std::shared_ptr<const PhotoAsset> PhotoLibrary::addDrawnPhoto(std::string filename, PhotoAsset::Drawing draw,
                                                              double creationDate,
                                                              std::optional<std::string> fileURL) {
  std::lock_guard lock(mutex_);
  // The number is taken under the lock, so concurrent adds get distinct identifiers.
  auto asset = std::make_shared<const PhotoAsset>("photo-" + std::to_string(nextIdentifier_++), std::move(filename),
                                                  creationDate, std::move(draw), std::move(fileURL));
  assets_.push_back(asset);
  return asset;
}

std::vector<std::shared_ptr<const PhotoAsset>> PhotoLibrary::fetchImageAssetsByCreationDate() const {
  std::vector<std::shared_ptr<const PhotoAsset>> assets;
  {
    std::lock_guard lock(mutex_);
    // Sorting a copy keeps the lock short and leaves the order of addition intact, which the
    // stable sort needs to settle equal dates.
    assets = assets_;
  }
  std::stable_sort(assets.begin(), assets.end(),
                   [](const auto& a, const auto& b) { return a->creationDate < b->creationDate; });
  return assets;
}

}  // namespace platform::photos
