#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationToken.h"
#include "search_ui/WidgetData/ContactsPage.h"

namespace platform {
struct Notification;
}
namespace platform::net {
class URLSessionTask;
}
namespace platform::objectstore {
class ManagedObjectContext;
}
namespace searchclient {
class WidgetDataResponse;
class WidgetDataError;
}  // namespace searchclient

namespace searchkit {

class UserContacts;

enum class ContactsType { PERSONAL, ORGANIZATION };

// Fills the store with the user's widget data, then the user's contacts, from the search server.
// Its flags are process-wide: one download of each kind runs at a time, whoever starts it. Make
// one with make_shared for each start and let it go: a pending request keeps it alive. Main queue.
class WidgetDataDownloader : public std::enable_shared_from_this<WidgetDataDownloader> {
 public:
  // A widget-data request is outstanding.
  static inline std::atomic<bool> IsWidgetSyncInProgress = false;
  // Set by the host to make the next due check answer due.
  static inline std::atomic<bool> IsForceWidgetSync = false;
  static inline std::atomic<bool> IsContactSyncInProgress = false;
  static inline std::atomic<bool> ShouldReplaceChatServiceName = false;
  // The user-info key of the two completion notifications: whether the download brought its data.
  static constexpr const char* kSucceededKey = "succeeded";
  // Whether a completion notification tells of a download that brought its data.
  static bool succeeded(const platform::Notification& end);

  // A download is due when forced once, when the last sync is at least 30 minutes away either way
  // on the clock, or when the last one never completed and none is outstanding. Consumes the force.
  static bool shouldFetchWidget();
  // A forced download for a stored service list too short to search by, unless one is outstanding
  // or such a start was made within the last minute, either way on the clock. The download's end
  // reloads the screens that read the list: when the reply cannot lengthen it (or fails), their
  // reads would otherwise start the next download at once, without end.
  static void fetchForShortList();
  // Every flag down, for the sign-out clearing and for tests.
  static void resetFlags();

  // Sends the widget-data request when forced or due; otherwise starts the contacts when they never
  // completed. Each call also observes the end of a download to start the contacts.
  void fetchWidgetData(bool forceSync);
  // A contacts run, unless one runs or, unforced, the contacts already completed.
  void startContactSync(bool forceSync);
  // The next contacts page from `start`, or the end of the run.
  void fetchUserContacts(std::int64_t userKUID, std::int16_t start);
  // Keeps each distinct, non-empty full name once.
  void addFullNameToContacts(const std::string& firstName, const std::string& lastName);
  // The contact stored for the user, on `privateContext`'s queue; none when there is none.
  std::shared_ptr<UserContacts> isExist(std::int64_t contactKUID, std::int64_t accountKUID);

  // One page's reply as the contacts client answers it: its accepted contacts go to the store,
  // then the next page is asked for or the run ends. A run whose account is no longer current
  // ends at its next page, which is dropped.
  void handleContactsPage(std::int64_t userKUID, std::optional<nlohmann::json> reply,
                          std::optional<platform::Error> error);

  // Kept for the host's inspection; no step of a download reads them.
  std::int16_t contactStart = 0;
  std::int64_t userKeloOrgID = -1;
  std::shared_ptr<platform::net::URLSessionTask> widgetDataTask;

  const std::vector<std::string>& personalContacts() const { return personalContacts_; }
  // The context the contact rows of this object go into, made on first use; none without a store.
  std::shared_ptr<platform::objectstore::ManagedObjectContext> privateContext();

 private:
  // When a stored service list too short to search by last started a download (clock milliseconds),
  // or kNoShortListDownload.
  static constexpr std::int64_t kNoShortListDownload = INT64_MIN;
  static inline std::atomic<std::int64_t> ShortListDownloadStartedAt = kNoShortListDownload;

  // The reply to the request sent for the account `askedFor`; written only while it is current.
  void handleWidgetReply(std::int64_t askedFor, std::shared_ptr<searchclient::WidgetDataResponse> response,
                         const std::optional<searchclient::WidgetDataError>& error);
  // Screens waiting for the widget data stop; nothing is written or recorded, for either account,
  // and no contacts run follows.
  void dropReplyOfAnotherAccount();
  void widgetDownloadFailed(std::int64_t askedFor, const std::string& cause);
  void recordServiceOrder(const searchclient::WidgetDataResponse& reply, std::int64_t kuid);
  // The contacts of one page past the filter, written on the private context's queue.
  void writeContacts(std::int64_t userKUID, const std::vector<ContactsPage::Contact>& contacts);
  bool accepts(const ContactsPage& page, std::size_t index, std::int64_t userKUID) const;
  // Asks from the next page's offset; an offset beyond 16 bits ends the run instead.
  void fetchNextPage(std::int64_t userKUID);
  void endContactsRun(std::int64_t userKUID);
  // A run that cannot go on: waiting screens stop, nothing is recorded.
  void breakContactsRun();

  bool personalContantsFetchCompleted_ = false;
  bool orgContactsFetchCompleted_ = false;
  bool serverHasMoreContacts_ = true;
  std::int32_t contactsCacheSize_ = 5000;
  std::int32_t totalContactsInDB_ = 0;
  std::int16_t pageIndex_ = 0;
  std::int16_t pageIndexThreshold_ = 15;
  std::int16_t fetchSize_ = 500;
  ContactsType contactsType_ = ContactsType::PERSONAL;
  std::vector<std::string> personalContacts_;
  std::shared_ptr<platform::objectstore::ManagedObjectContext> privateContext_;
  // Each fetch observes the end of a download; they end with the object.
  std::vector<platform::NotificationToken> observations_;

  // The private context's queue only.
  struct ContactWrites {
    std::int32_t usageCount = 30000;
    std::set<std::int64_t> contactsKUIDs;
  };
  std::shared_ptr<ContactWrites> contactWrites_ = std::make_shared<ContactWrites>();
};

}  // namespace searchkit
