/*
 * Downloads a user's widget data and then their contacts, and announces each end by notification.
 * fetchWidgetData() subscribes to StartContactsSync and sends the request; handleWidgetReply()
 * stores the reply through the stack's write queue and posts StartContactsSync, which leads to
 * startContactSync(). A contacts run then loops through fetchUserContacts(), handleContactsPage()
 * and fetchNextPage(), personal contacts first and the organization's after, until
 * endContactsRun() or breakContactsRun(). Replies are handled on the main queue, contact rows on
 * the private context's queue. The flags are shared by all downloaders, while paging state belongs
 * to one object.
 */
#include "search_ui/WidgetData/WidgetDataDownloader.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Networks/KSAPIClient.h"
#include "search_client/WidgetData/WidgetDataAPI.h"
#include "search_client/WidgetData/WidgetDataRequestParams.h"
#include "search_client/Model/WidgetData/WidgetDataResponse.h"
#include "search_ui/Config/SearchKitConfigKeys.h"
#include "search_ui/Config/SearchKitPropertyLists.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/UserContacts.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/EventTracker.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "search_ui/WidgetData/ContactsPage.h"
#include "search_ui/WidgetData/ServiceOrder.h"
#include "search_ui/WidgetData/WidgetDataWriter.h"

namespace searchkit {
namespace {

using Notifications = SearchKitConstants::CustomNotificationNames;
using platform::objectstore::FetchRequest;
using platform::objectstore::ManagedObjectContext;
using platform::objectstore::Predicate;
using platform::objectstore::Value;

// At least 30 minutes apart, either way on the clock.
constexpr std::int64_t kWidgetDataFreshMilliseconds = 1'799'999;
// At least a minute apart, either way on the clock.
constexpr std::int64_t kShortListRetryMilliseconds = 60'000;
constexpr const char* kPersonalContactsAction = "fetchPersonalContacts";
constexpr const char* kOrgContactsAction = "fetchOrgContacts";
constexpr const char* kOrgContactType = "1";

// Empty when the current user's KUID does not give a number; callers treat that as nobody being
// signed in.
std::optional<std::int64_t> currentUserKuid() {
  return KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID());
}

std::int64_t nowMilliseconds() { return platform::Clock::current()->nowMilliseconds(); }

void post(const char* name) { platform::NotificationCenter::defaultCenter().post(name); }

// A download's end, with whether it brought its data.
void postEnd(const char* name, bool succeeded) {
  platform::NotificationCenter::defaultCenter().post(name, nullptr,
                                                     {{WidgetDataDownloader::kSucceededKey, succeeded}});
}

// The framework's default order of service keys; none when the list is missing or not all text.
std::optional<std::vector<std::string>> defaultServiceOrder() {
  const auto lists = KeloSearchKit::sharedInstance()->propertyLists();
  if (!lists) return std::nullopt;
  const auto& config = lists->frameworkConfigPropertyList();
  const auto found = config.find(SearchKitConfigKeys::DefaultServiceOrder);
  const auto* entries = found == config.end() ? nullptr : found->second.arrayValue();
  if (!entries) return std::nullopt;
  std::vector<std::string> order;
  for (const auto& entry : *entries) {
    const auto* text = entry.stringValue();
    // One entry that is not text voids the whole list, and recordServiceOrder() then leaves the
    // stored order as it is.
    if (!text) return std::nullopt;
    order.push_back(*text);
  }
  return order;
}

// The user's stored contacts among `ids`, by id; on the context's queue.
std::map<std::int64_t, std::shared_ptr<UserContacts>> storedContacts(ManagedObjectContext& context,
                                                                     const std::vector<Value>& ids,
                                                                     std::int64_t accountKUID) {
  // Limited to one account, since the same contact may be stored for several.
  FetchRequest request{UserContacts::kEntityName};
  request.predicate = Predicate::allOf({Predicate::equal("account_kuid", accountKUID), Predicate::in("contact_kuid", ids)});
  std::map<std::int64_t, std::shared_ptr<UserContacts>> stored;
  // A failed fetch reads as no stored contacts. If two rows share an id, emplace keeps the first.
  for (const auto& row : context.fetch(request).value_or(std::vector<std::shared_ptr<platform::objectstore::ManagedObject>>())) {
    if (auto contact = std::dynamic_pointer_cast<UserContacts>(row)) stored.emplace(contact->contact_kuid(), contact);
  }
  return stored;
}

}  // namespace

// Reading the force flag also clears it, so one request for a forced sync yields one download.
// Next comes age: a last sync exactly 1,800,000 ms away is over the limit of 1,799,999 and is
// fetched, one at 1,799,999 is not. Fresh data is fetched only if no download is under way and
// none was ever completed for this user.
bool WidgetDataDownloader::shouldFetchWidget() {
  if (IsForceWidgetSync.exchange(false)) return true;
  const auto kuid = currentUserKuid();
  if (!kuid) return false;
  if (std::llabs(nowMilliseconds() - UserPrefManager::lastWidgetDataSyncTime(*kuid)) > kWidgetDataFreshMilliseconds) {
    return true;
  }
  if (IsWidgetSyncInProgress) return false;
  return !UserPrefManager::isWidgetDataDownloadCompleted(*kuid);
}

void WidgetDataDownloader::fetchForShortList() {
  if (IsWidgetSyncInProgress) return;
  const auto now = nowMilliseconds();
  // Several callers may arrive at once. Only the one whose exchange succeeds goes on; a failed
  // exchange reloads `last`, and the loop then tests the winner's time and returns. The marker for
  // no download is compared first, so it is never taken for a point in time.
  auto last = ShortListDownloadStartedAt.load();
  do {
    if (last != kNoShortListDownload && std::llabs(now - last) < kShortListRetryMilliseconds) return;
  } while (!ShortListDownloadStartedAt.compare_exchange_weak(last, now));
  // Needs a shared owner because fetchWidgetData() calls shared_from_this(). The pending reply's
  // callback then keeps the object alive.
  std::make_shared<WidgetDataDownloader>()->fetchWidgetData(true);
}

// Clears the flags only. A request already sent is not stopped, and its reply is still checked
// against the account it was asked for.
void WidgetDataDownloader::resetFlags() {
  IsWidgetSyncInProgress = false;
  ShortListDownloadStartedAt = kNoShortListDownload;
  IsForceWidgetSync = false;
  IsContactSyncInProgress = false;
  ShouldReplaceChatServiceName = false;
}

// Created on first use and kept, so that the page writes and the final save of a run share one
// context. Null while there is no store; the next call tries again.
std::shared_ptr<ManagedObjectContext> WidgetDataDownloader::privateContext() {
  if (!privateContext_) {
    if (const auto stack = KeloSearchKit::sharedInstance()->coreDataStack()) {
      privateContext_ = stack->generatePrivateContext();
    }
  }
  return privateContext_;
}

void WidgetDataDownloader::fetchWidgetData(bool forceSync) {
  // Subscribed before anything is posted, so that the StartContactsSync at the end of this method
  // reaches this object too. The weak pointer keeps the subscription from prolonging the
  // downloader's life.
  observations_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
      Notifications::StartContactsSync, nullptr, [weak = weak_from_this()](const platform::Notification&) {
        if (const auto self = weak.lock()) self->startContactSync(false);
      }));
  const auto kuid = currentUserKuid();
  if (!kuid) return;
  // With forceSync the right side is not evaluated, so a pending IsForceWidgetSync stays set for a
  // later call.
  if (forceSync || shouldFetchWidget()) {
    IsWidgetSyncInProgress = true;
    SearchKitLogger::debugLog("WIDGET :- WidgetData Downloading Request Sent");
    const auto request = searchclient::WidgetDataRequestParams::WidgetDataRequestParamsBuilder().build();
    searchclient::KeloSearchClientKit::sharedInstance()->getWidgetDataAPI()->fetchWidgetData(
        request, [self = shared_from_this(), askedFor = *kuid](
                     std::shared_ptr<searchclient::WidgetDataResponse> response,
                     std::optional<searchclient::WidgetDataError> error) {
          // A failure may come from the transport's thread.
          performUIUpdatesOnMain(
              [self, askedFor, response, error] { self->handleWidgetReply(askedFor, response, error); });
        });
    return;
  }
  SearchKitLogger::debugLog("Widget data already downloaded!");
  // No reply will come to start the contacts, so an unfinished contacts sync is started from here.
  if (!UserPrefManager::isContactsDataSyncCompleted(*kuid)) post(Notifications::StartContactsSync);
}

void WidgetDataDownloader::handleWidgetReply(std::int64_t askedFor,
                                             std::shared_ptr<searchclient::WidgetDataResponse> response,
                                             const std::optional<searchclient::WidgetDataError>& error) {
  // Cleared before any of the early returns, otherwise a failed or dropped reply would leave the
  // flag set and fetchForShortList() blocked.
  IsWidgetSyncInProgress = false;
  // Asked with another account's token: it is no data of the account now current, whose tables
  // the reply would fill. What it brings is kept for the account it was asked for alone.
  if (currentUserKuid() != askedFor) return dropReplyOfAnotherAccount();
  if (!response && error) return widgetDownloadFailed(askedFor, error->getErrorCause());
  SearchKitLogger::debugLog("WIDGET :- WidgetData Downloading Completed");
  // Checked before anything is wiped: such a reply must not cost the user the data they have.
  if (!response || !response->userAccount) return widgetDownloadFailed(askedFor, "The reply has no user account");
  UserPrefManager::setWidgetForceSync(false, askedFor);
  SearchResultsViewModel::FilterSections.clear();
  const auto services = response->accessibleServices.value_or(std::vector<std::string>());
  std::string printed;
  for (const auto& service : services) printed += (printed.empty() ? "" : ", ") + service;
  EventTracker::debugLog(__FILE__, __LINE__, __func__, "Services in the widget data: [" + printed + "]");
  // A reply without services leaves the stored lists as they were.
  if (!services.empty()) {
    UserPrefManager::setUserAccessableServiceList(services, askedFor);
    recordServiceOrder(*response, askedFor);
  }
  if (response->vaultoWidgetData) UserPrefManager::set(response->vaultoWidgetData->edition, askedFor);

  // Runs in both outcomes. Completion and sync time are recorded only if the rows were written, so
  // without a store shouldFetchWidget() is not told that the data is fresh. The contacts sync is
  // started either way.
  const auto finish = [self = shared_from_this(), user = askedFor](bool recorded) {
    if (recorded) {
      UserPrefManager::setWidgetDataDownloadCompleted(user);
      UserPrefManager::setLastWidgetDataSyncTime(nowMilliseconds(), user);
    }
    SearchKitLogger::debugLog("Widget data Completed downloaded! notification posted");
    postEnd(Notifications::WidgetDataDownloadComplete, recorded);
    post(Notifications::StartContactsSync);
  };
  const auto kit = KeloSearchKit::sharedInstance();
  const auto stack = kit->coreDataStack();
  if (!stack) return finish(false);
  // Behind the writes of any earlier reply, so that this reply's wipe removes their rows too.
  stack->enqueueWrite([kit, stack, response, own = privateContext_, finish] {
    kit->deleteAllWidgetDataTables();
    WidgetDataWriter::write(*response, *stack);
    if (own) stack->saveConcurrentContextAndWait(own);
    performUIUpdatesOnMain([finish] { finish(true); });
  });
}

void WidgetDataDownloader::widgetDownloadFailed(std::int64_t askedFor, const std::string& cause) {
  // Only an account with an earlier completed download gets its force flag raised. For any other,
  // the missing completion already makes shouldFetchWidget() ask again.
  UserPrefManager::setWidgetForceSync(UserPrefManager::isWidgetDataDownloadCompleted(askedFor), askedFor);
  postEnd(Notifications::WidgetDataDownloadComplete, false);
  // StartContactsSync is not posted after a failure, so listeners waiting for the contacts are
  // told here that none are coming.
  postEnd(Notifications::ContactsDownloadComplete, false);
  SearchKitLogger::debugLog("WIDGET :- WidgetData Downloading Failed :Error - " + cause);
}

// No preference is touched, since the reply says nothing about the account now current. The end is
// still posted so that listeners stop waiting.
void WidgetDataDownloader::dropReplyOfAnotherAccount() {
  SearchKitLogger::debugLog("WIDGET :- WidgetData of an account no longer current dropped");
  postEnd(Notifications::WidgetDataDownloadComplete, false);
}

void WidgetDataDownloader::recordServiceOrder(const searchclient::WidgetDataResponse& reply, std::int64_t kuid) {
  const auto defaultOrder = defaultServiceOrder();
  if (!defaultOrder) return;
  const auto order = ServiceOrder::derive(
      reply.accessibleServices.value_or(std::vector<std::string>()),
      KeloSearchKit::sharedInstance()->appSupportedServices(), *defaultOrder,
      UserPrefManager::getRemovedServiceListForUser(kuid), UserPrefManager::storedOrderedServiceListForUser(kuid));
  // derive() always puts "all" first, so a size of 1 means that no service was left and the stored
  // order is kept.
  if (order.ordered.size() > 1) UserPrefManager::setOrderedServiceListForUser(order.ordered, kuid);
  if (!order.removed.empty()) UserPrefManager::setRemovedServiceListForUser(order.removed, kuid);
}

void WidgetDataDownloader::startContactSync(bool forceSync) {
  const auto kuid = currentUserKuid();
  if (!kuid || IsContactSyncInProgress) return;
  // forceSync overrides an earlier completion, but not a run in progress.
  if (!forceSync && UserPrefManager::isContactsDataSyncCompleted(*kuid)) return;
  fetchUserContacts(*kuid, 0);
  IsContactSyncInProgress = true;
}

void WidgetDataDownloader::fetchUserContacts(std::int64_t userKUID, std::int16_t start) {
  // contactsCacheSize_ is the divisor here, so it must not be zero.
  SearchKitLogger::debugLog("contacts Completion Percentage = " +
                            std::to_string(totalContactsInDB_ * 100 / contactsCacheSize_) + "%");
  // Reaching the cap ends the run only while pageIndex_ is within the threshold; past it, paging
  // goes on until the server's lists end.
  if (!serverHasMoreContacts_ || (totalContactsInDB_ >= contactsCacheSize_ && pageIndex_ <= pageIndexThreshold_)) {
    return endContactsRun(userKUID);
  }
  searchclient::KSAPIClient::sharedInstance()->getUserContacts(
      personalContantsFetchCompleted_ ? kOrgContactsAction : kPersonalContactsAction, start, fetchSize_,
      [self = shared_from_this(), userKUID](std::optional<nlohmann::json> reply, std::optional<platform::Error> error) {
        performUIUpdatesOnMain([self, userKUID, reply = std::move(reply), error = std::move(error)] {
          self->handleContactsPage(userKUID, reply, error);
        });
      });
}

void WidgetDataDownloader::fetchNextPage(std::int64_t userKUID) {
  // Computed in 32 bits because the product can outgrow the 16-bit offset. With a page size of
  // 100, page 327 starts at 32,700 and is asked for; page 328 would start at 32,800, beyond
  // 32,767, and ends the run.
  const std::int32_t next = std::int32_t{pageIndex_} * fetchSize_;
  if (next > std::numeric_limits<std::int16_t>::max()) {
    // The offset cannot be asked for: the run ends as at the cap.
    serverHasMoreContacts_ = false;
    return fetchUserContacts(userKUID, 0);
  }
  fetchUserContacts(userKUID, static_cast<std::int16_t>(next));
}

// Handles one page and asks for the next. Failures and unreadable replies break the run, so the
// sync is not marked as completed; an end reply or the last short page completes it.
void WidgetDataDownloader::handleContactsPage(std::int64_t userKUID, std::optional<nlohmann::json> reply,
                                              std::optional<platform::Error> error) {
  // The next page would go out with the token of the account now current: the run ends here.
  if (error || currentUserKuid() != userKUID) return breakContactsRun();
  const auto page = ContactsPage::read(reply);
  if (page.kind() == ContactsPage::Kind::malformed) return breakContactsRun();
  if (page.kind() == ContactsPage::Kind::end) {
    // An end reply finishes the whole run, also during the personal phase. The count is set to the
    // cap so that the logged percentage reads 100, and the next fetch turns into endContactsRun().
    serverHasMoreContacts_ = false;
    totalContactsInDB_ = contactsCacheSize_;
    return fetchNextPage(userKUID);
  }
  std::int32_t accepted = 0;
  std::vector<ContactsPage::Contact> kept;
  // A server that answers with more than was asked for has the page cut there.
  const auto taken = std::min(page.contacts().size(), static_cast<std::size_t>(std::max<std::int16_t>(fetchSize_, 0)));
  for (std::size_t index = 0; index < taken; ++index) {
    if (!accepts(page, index, userKUID)) continue;
    const auto& contact = page.contacts()[index];
    ++accepted;
    kept.push_back(contact);
    addFullNameToContacts(contact.firstName, contact.lastName);
  }
  writeContacts(userKUID, kept);
  totalContactsInDB_ += accepted;
  // Must come before the phase switch below, which sets the index back to 0 for the organization's
  // first page.
  ++pageIndex_;
  // A page shorter than requested is the last of its list. With a page size of 50, personal pages
  // of 50, 50 and 20 entries are asked for at 0, 50 and 100; the third switches to the
  // organization's contacts at 0. There a short page ends the run. The raw entry count is used, so
  // refused contacts do not make a full page look short.
  if (page.entryCount() < static_cast<std::size_t>(fetchSize_)) {
    if (!personalContantsFetchCompleted_) {
      personalContantsFetchCompleted_ = true;
      pageIndex_ = 0;
      contactsType_ = ContactsType::ORGANIZATION;
    } else if (!orgContactsFetchCompleted_) {
      orgContactsFetchCompleted_ = true;
      serverHasMoreContacts_ = false;
    }
  }
  fetchNextPage(userKUID);
}

// The organization phase looks at the contact type alone. The personal phase goes by status: 0 and
// above, -1 and -3 pass, while -2 or -4 is refused unless the contact is the user.
bool WidgetDataDownloader::accepts(const ContactsPage& page, std::size_t index, std::int64_t userKUID) const {
  const auto& contact = page.contacts()[index];
  if (contact.isPlaceholder) return false;
  if (contactsType_ == ContactsType::ORGANIZATION) return contact.contactType == kOrgContactType;
  return contact.status >= 0 || contact.contactKUID == userKUID || contact.status == -1 || contact.status == -3;
}

void WidgetDataDownloader::writeContacts(std::int64_t userKUID, const std::vector<ContactsPage::Contact>& contacts) {
  const auto context = privateContext();
  if (!context || contacts.empty()) return;
  // contactWrites_ is captured as a shared pointer, so every page of the run works on the same set
  // of written ids and the same countdown, and both outlive the downloader if need be.
  context->perform([context, writes = contactWrites_, userKUID, contacts] {
    std::vector<Value> ids;
    for (const auto& contact : contacts) ids.emplace_back(contact.contactKUID);
    // A later run updates what an earlier one stored instead of writing it again.
    const auto stored = storedContacts(*context, ids, userKUID);
    for (const auto& contact : contacts) {
      // An id already written in this run is skipped before the countdown, so a repeat neither
      // overwrites the first entry nor uses up a count.
      if (!writes->contactsKUIDs.insert(contact.contactKUID).second) continue;
      if (const auto found = stored.find(contact.contactKUID); found != stored.end()) {
        found->second->update(contact.emailAddress, contact.firstName, contact.lastName, contact.nickName,
                              writes->usageCount);
      } else {
        UserContacts::make(contact.contactKUID, contact.emailAddress, contact.firstName, contact.lastName,
                           contact.nickName, writes->usageCount, userKUID, *context);
      }
      // Counts down in server order, so earlier contacts rank higher: starting from 500, the first
      // three get 500, 499 and 498.
      --writes->usageCount;
    }
  });
}

std::shared_ptr<UserContacts> WidgetDataDownloader::isExist(std::int64_t contactKUID, std::int64_t accountKUID) {
  const auto context = privateContext();
  if (!context) return nullptr;
  // The lookup is not queued here, so the caller has to be on the context's queue already.
  const auto stored = storedContacts(*context, {Value(contactKUID)}, accountKUID);
  return stored.empty() ? nullptr : stored.begin()->second;
}

void WidgetDataDownloader::addFullNameToContacts(const std::string& firstName, const std::string& lastName) {
  // The space is added only when both parts are present, so a single name is not stored with a
  // stray blank and matches its duplicates exactly.
  const auto fullName =
      firstName.empty() ? lastName : (lastName.empty() ? firstName : firstName + " " + lastName);
  if (fullName.empty()) return;
  if (std::find(personalContacts_.begin(), personalContacts_.end(), fullName) == personalContacts_.end()) {
    personalContacts_.push_back(fullName);
  }
}

// Reached when the lists or the cap are exhausted. Without a context or a store nothing can have
// been saved, so the run counts as broken and the sync stays open for another try.
void WidgetDataDownloader::endContactsRun(std::int64_t userKUID) {
  const auto context = privateContext();
  const auto stack = KeloSearchKit::sharedInstance()->coreDataStack();
  if (!context || !stack) return breakContactsRun();
  // Recorded once the run's rows have reached the file.
  context->perform([context, stack, userKUID] {
    // Waits for the save, on the same context that took the page writes. Marking completion
    // earlier would make startContactSync() skip contacts that never reached the file if the app
    // stopped in between.
    stack->saveConcurrentContextAndWait(context);
    performUIUpdatesOnMain([userKUID] {
      UserPrefManager::setLastContactsSyncTime(nowMilliseconds(), userKUID);
      UserPrefManager::setContactsDataSyncCompleted(userKUID);
      postEnd(Notifications::ContactsDownloadComplete, true);
      IsContactSyncInProgress = false;
      SearchKitLogger::debugLog("Completed downloading contacts from server");
    });
  });
}

// Records neither a sync time nor completion, so a later StartContactsSync is not turned away as
// already done. Rows queued by earlier pages are left in the context.
void WidgetDataDownloader::breakContactsRun() {
  postEnd(Notifications::ContactsDownloadComplete, false);
  IsContactSyncInProgress = false;
}

}  // namespace searchkit

namespace searchkit {

// Reads what postEnd() wrote. A notification without user info, without the key or with a value
// that is not a boolean counts as a failure.
bool WidgetDataDownloader::succeeded(const platform::Notification& end) {
  if (!end.userInfo || !end.userInfo->is_object()) return false;
  const auto found = end.userInfo->find(kSucceededKey);
  return found != end.userInfo->end() && found->is_boolean() && found->get<bool>();
}

}  // namespace searchkit
