#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform::objectstore {
class FetchedResultsController;
}
namespace platform::searchindex {
struct SearchableItem;
}

namespace searchkit {

class SavedSearches;

// The user's saved searches in the device's system-wide search: one item per saved search,
// identified by its save time in milliseconds, in the domain "SavedSearches".
class SpotLightUtil {
 public:
  using Completion = std::function<void(std::optional<platform::Error>)>;

  static constexpr std::size_t kReIndexLimit = 200;

  static SpotLightUtil& sharedInstance();
  // Forgets the last re-index's controller, for tests.
  static void reset() { sharedInstance().fetchedResultsController_.reset(); }

  void indexSaveSearch(const SavedSearches& savedSearch);
  void addSpotLight(std::vector<platform::searchindex::SearchableItem> searchableItems, Completion completion = {});
  // The current user's newest saved searches, indexed again on the main queue.
  void reIndexAllSavedSearches();
  void deletedSpotLightIndexFor(std::vector<std::string> ids, Completion completion);
  void deleteSpotlightSearchableIndexes(Completion completion);
  void deleteSpotLightIndexFor(std::vector<std::string> domainIDs, Completion completion);
  // Donated interactions, saved user activities (from system 12) and every item of the app.
  void deleteAllUserActivityDonations(Completion completion);
  // The current user's saved search saved at that time; none for another account's or a
  // non-numeric time.
  std::shared_ptr<SavedSearches> findSavedSearchObject(const std::string& createdTime);

  // The controller of the last re-index.
  std::shared_ptr<platform::objectstore::FetchedResultsController> fetchedResultsController() const {
    return fetchedResultsController_;
  }

 private:
  std::shared_ptr<platform::objectstore::FetchedResultsController> fetchedResultsController_;
};

}  // namespace searchkit
