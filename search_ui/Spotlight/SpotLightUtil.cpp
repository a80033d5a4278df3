/*
 * Mirrors saved searches into the device's search index and finds the saved search behind an
 * indexed item again. The save time in milliseconds links the two sides: indexSaveSearch writes it
 * as the item's identifier, and findSavedSearchObject parses it back and looks it up for the
 * current user. Re-indexing fetches from the store and feeds each record through the same indexing
 * path. The deleting methods remove items by identifier, by domain or altogether, and hand the
 * index's result to the caller's completion.
 */
#include "search_ui/Spotlight/SpotLightUtil.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/objectstore/FetchedResultsController.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/searchindex/SearchableIndex.h"
#include "platform/ui/Image.h"
#include "platform/ui/SystemVersion.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/HostListener.h"
#include "search_ui/Listeners/SearchKitErrorListener.h"
#include "search_ui/Utils/DateUtils.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

using platform::objectstore::FetchRequest;
using platform::objectstore::Predicate;
using platform::searchindex::SearchableIndex;

constexpr const char* kDomain = SavedSearches::kEntityName;
constexpr const char* kThumbnailImage = "spotlight-saved-search";
constexpr const char* kDescriptionDatePattern = "yyyy-MM-dd h:mm a";
constexpr const char* kFetchFailed = "Error while fetching data from core data";

// Shared by both fetch paths: the failure is logged in any case, and the host hears of it only if
// it has an error listener.
void tellFetchFailed() {
  SearchKitLogger::errorLog(kFetchFailed);
  if (const auto listener = hostListener(&SearchKitEventListeners::getErrorListener)) listener->dbRecordFetchFailed();
}

// The current user's saved searches, newest first.
FetchRequest savedSearchesOf(std::int64_t account) {
  // The descending sort on lmtime matters to the re-index: together with its fetch limit it keeps
  // the newest records and drops the oldest.
  return {SavedSearches::kEntityName, Predicate::equal("account_kuid", account), {{"lmtime", false}}};
}

// Empty when the id does not read as a number; callers then stop before they touch the store.
std::optional<std::int64_t> currentAccount() {
  return KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID());
}

}  // namespace

SpotLightUtil& SpotLightUtil::sharedInstance() {
  static SpotLightUtil instance;
  return instance;
}

void SpotLightUtil::indexSaveSearch(const SavedSearches& savedSearch) {
  const auto lmtime = savedSearch.lmtime();
  // Whole seconds, as the division drops the milliseconds: 1700000000123 becomes 1700000000. The
  // description below multiplies by 1000 again and so formats 1700000000000.
  const auto created = lmtime / 1000;
  const auto service = SearchKitUtil::getServiceDisplayName(savedSearch.service_name().value_or("all"));
  platform::searchindex::SearchableItemAttributeSet attributes{SearchableIndex::kGenericItemContentType};
  attributes.title = savedSearch.saved_search_name();
  attributes.subject = "saved search";
  attributes.keywords = {"saved ", "search", "Ori"};
  if (const auto image = platform::ui::Image::named(kThumbnailImage, KeloSearchKit::frameworkBundle())) {
    attributes.thumbnailData = image->data();
  }
  attributes.contentCreationDate = static_cast<double>(created);
  attributes.contentDescription = "Saved in " + service + " Search\nat " +
                                  DateUtils::cachedFormatter(kDescriptionDatePattern)->string(created * 1000);
  // The identifier keeps the full milliseconds, not the shortened seconds, because
  // findSavedSearchObject compares it with lmtime for equality.
  addSpotLight({{std::to_string(lmtime), kDomain, std::move(attributes)}});
}

void SpotLightUtil::addSpotLight(std::vector<platform::searchindex::SearchableItem> searchableItems,
                                 Completion completion) {
  SearchableIndex::defaultSearchableIndex().indexSearchableItems(std::move(searchableItems), std::move(completion));
}

void SpotLightUtil::reIndexAllSavedSearches() {
  const auto stack = KeloSearchKit::sharedInstance()->coreDataStack();
  const auto account = currentAccount();
  // Returns before the member is replaced, so the controller of an earlier re-index stays in
  // place.
  if (!stack || !account) return;
  // Made anew each time, so that it follows the account now signed in.
  auto request = savedSearchesOf(*account);
  request.fetchLimit = kReIndexLimit;
  auto controller = std::make_shared<platform::objectstore::FetchedResultsController>(request, stack->context());
  fetchedResultsController_ = controller;
  // A failed fetch is reported but does not end the method; the block below still runs over
  // whatever the controller holds.
  if (!controller->performFetch()) tellFetchFailed();
  // The block holds its own reference to the controller, so a later re-index or reset() that
  // replaces the member cannot take the records away before they are indexed.
  performUIUpdatesOnMain([this, controller] {
    for (const auto& object : controller->fetchedObjects()) {
      if (const auto saved = std::dynamic_pointer_cast<SavedSearches>(object)) indexSaveSearch(*saved);
    }
  });
}

void SpotLightUtil::deletedSpotLightIndexFor(std::vector<std::string> ids, Completion completion) {
  std::string list;
  // Joined for the log before ids is moved into the call below: "17" and "42" give "17, 42".
  for (const auto& id : ids) list += (list.empty() ? "" : ", ") + id;
  SearchableIndex::defaultSearchableIndex().deleteSearchableItems(
      std::move(ids), [list, completion = std::move(completion)](std::optional<platform::Error> error) {
        SearchKitLogger::debugLog(std::string(error ? "Failed" : "Successfully") +
                                  (error ? " to clear" : " cleared") + " the Spotlight Indexes of ids : " + list);
        // The completion is optional, and calling an empty std::function would throw.
        if (completion) completion(error);
      });
}

void SpotLightUtil::deleteSpotlightSearchableIndexes(Completion completion) {
  SearchableIndex::defaultSearchableIndex().deleteAllSearchableItems(
      [completion = std::move(completion)](std::optional<platform::Error> error) {
        SearchKitLogger::debugLog(error ? "Failed to clear the Spotlight Indexes"
                                        : "Successfully cleared the Spotlight Indexes");
        if (completion) completion(error);
      });
}

void SpotLightUtil::deleteSpotLightIndexFor(std::vector<std::string> domainIDs, Completion completion) {
  SearchableIndex::defaultSearchableIndex().deleteSearchableItemsWithDomainIdentifiers(std::move(domainIDs),
                                                                                       std::move(completion));
}

// Runs the deletions in sequence: donated interactions at once on the caller's thread, then, in a
// background task, the saved user activities and last the index. The completion is handed down to
// the index deletion, so it is called after that step and reports only that step's error.
void SpotLightUtil::deleteAllUserActivityDonations(Completion completion) {
  if (platform::ui::SystemVersion::isAtLeast(10)) platform::searchindex::DonatedInteractions::deleteAll();
  runHighPriorityAsyncTask([this, completion = std::move(completion)]() mutable {
    // Before system 12 the saved activities are skipped and the task goes straight to the index.
    // The completion is moved on exactly one of the two paths.
    if (!platform::ui::SystemVersion::isAtLeast(12)) return deleteSpotlightSearchableIndexes(std::move(completion));
    platform::searchindex::SavedUserActivities::deleteAllSavedUserActivities(
        [this, completion = std::move(completion)]() mutable { deleteSpotlightSearchableIndexes(std::move(completion)); });
  });
}

std::shared_ptr<SavedSearches> SpotLightUtil::findSavedSearchObject(const std::string& createdTime) {
  const auto stack = KeloSearchKit::sharedInstance()->coreDataStack();
  const auto account = currentAccount();
  // The identifier comes in as text; one that is not a number ends the search here without a
  // fetch.
  const auto lmtime = KeloSearchKit::kuidNumber(createdTime);
  if (!stack || !account || !lmtime) return nullptr;
  auto request = savedSearchesOf(*account);
  // Both conditions must hold: the save time alone could match a record of another account in the
  // same store.
  request.predicate = Predicate::allOf({Predicate::equal("lmtime", *lmtime), *request.predicate});
  const auto found = stack->context()->fetch(request);
  if (!found) {
    tellFetchFailed();
    return nullptr;
  }
  // Finding no record is an ordinary result and gives null without a report, unlike the failed
  // fetch above. If several records share the save time, the first one is taken.
  return found->empty() ? nullptr : std::dynamic_pointer_cast<SavedSearches>(found->front());
}

}  // namespace searchkit
