#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace platform::searchindex {

// What the system search shows of an item.
struct SearchableItemAttributeSet {
  std::string contentType;
  std::optional<std::string> title = std::nullopt;
  std::optional<std::string> subject = std::nullopt;
  std::vector<std::string> keywords = {};
  std::optional<Data> thumbnailData = std::nullopt;
  // Seconds since 1970.
  std::optional<double> contentCreationDate = std::nullopt;
  std::optional<std::string> contentDescription = std::nullopt;
};

struct SearchableItem {
  std::string uniqueIdentifier;
  std::string domainIdentifier;
  SearchableItemAttributeSet attributeSet;
};

// The app's items in the device's system-wide search. Any thread; every completion comes later, on
// a background queue, with the error (absent on success).
class SearchableIndex {
 public:
  using Completion = std::function<void(std::optional<Error>)>;

  static constexpr const char* kGenericItemContentType = "public.item";
  // The activity the app continues when a person opens one of its items in the system search, and
  // the key of its user info that holds the item's unique identifier.
  static constexpr const char* kSearchableItemActionType = "searchableitem.open";
  static constexpr const char* kSearchableItemActivityIdentifier = "searchableItemIdentifier";

  static SearchableIndex& defaultSearchableIndex();

  // An item whose identifier is known replaces the one indexed.
  void indexSearchableItems(std::vector<SearchableItem> items, Completion completion = {});
  void deleteSearchableItems(std::vector<std::string> withIdentifiers, Completion completion = {});
  void deleteSearchableItemsWithDomainIdentifiers(std::vector<std::string> domainIdentifiers,
                                                  Completion completion = {});
  void deleteAllSearchableItems(Completion completion = {});

  // What the system search holds now, in indexing order.
  std::vector<SearchableItem> items() const;
  // Every later operation fails and changes nothing, for tests.
  void setFailing(bool failing);
  void reset();
};

// Interactions the app donated to the system, and the user activities it saved; both forgotten
// when the app asks. Any thread; completions come later on a background queue.
class DonatedInteractions {
 public:
  static void donate(std::string identifier);
  static std::vector<std::string> donated();
  static void deleteAll(SearchableIndex::Completion completion = {});
};

class SavedUserActivities {
 public:
  static void save(std::string identifier);
  static std::vector<std::string> saved();
  static void deleteAllSavedUserActivities(std::function<void()> completion = {});
};

}  // namespace platform::searchindex
