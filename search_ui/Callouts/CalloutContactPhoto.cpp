/*
 * Finds a mail sender's user id in the local contact store and puts a contact photo into an image
 * view. The two steps are separate: a caller with only an address asks the store first, one that
 * already has an id goes straight to the photo.
 */
#include "search_ui/Callouts/CalloutContactPhoto.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/DataStore/UserContacts.h"
#include "search_ui/ImageAPIClient.h"
#include "search_ui/Listeners/HostListener.h"
#include "search_ui/Listeners/SearchKitErrorListener.h"
#include "search_ui/Utils/ImageViewExtensions.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

constexpr const char* kContactFetchFailed = "Unable to fetch managed objects for entity";

}  // namespace

std::optional<std::int64_t> storedContactKuid(const CoreDataStack* coreDataStack,
                                              const std::string& emailID) {
  if (!coreDataStack) return std::nullopt;
  auto request = UserContacts::fetchRequest();
  // The address comes from a mail header: it stays an argument, never part of the query text.
  request.predicate = platform::objectstore::Predicate::equal("email_address", emailID);
  std::optional<platform::Error> failure;
  // A missing result means that the fetch failed, an empty one that no contact has the address.
  // Only the first is logged and told to the host; the second returns none quietly further down.
  const auto rows = coreDataStack->context()->fetch(request, &failure);
  if (!rows) {
    SearchKitLogger::errorLog(kContactFetchFailed, failure.value_or(platform::Error{}));
    tellHostListener(&SearchKitEventListeners::getErrorListener,
                     [](SearchKitErrorListener& listener) { listener.dbRecordFetchFailed(); });
    return std::nullopt;
  }
  // Rows of another kind make the whole answer unusable.
  for (const auto& row : *rows) {
    // The check covers each row before the first is used, which is what makes the static cast at
    // the end valid.
    if (!std::dynamic_pointer_cast<UserContacts>(row)) return std::nullopt;
  }
  if (rows->empty()) return std::nullopt;
  return std::static_pointer_cast<UserContacts>(rows->front())->contact_kuid();
}

void loadContactPhoto(const std::shared_ptr<platform::ui::ImageView>& photo, std::int64_t kuid) {
  if (!photo) return;
  // Set before the address is asked for, so that without a photo address the no-user image stays
  // and an earlier person's picture does not.
  photo->setImage(noUserImage());
  if (const auto url = ImageAPIClient::sharedInstance().getContactImageURL(kuid)) {
    kfLoadImageView(photo, url->absoluteString());
  }
}

}  // namespace searchkit
