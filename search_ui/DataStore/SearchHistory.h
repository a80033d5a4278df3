/*
 * Keeps one query per row and reads it back under the keys that make writes. The inherited
 * fetchRequest() covers every user and has no sort, so a list of one user's latest searches has to
 * filter on account_kuid and sort on timestamp itself. The text getters return plain strings, not
 * optionals, so their types cannot report an absent attribute.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A dispatched query of a user, kept for the recent searches.
class SearchHistory final : public StoreEntity<SearchHistory> {
 public:
  static constexpr const char* kEntityName = "SearchHistory";

  // Inserts a row into the context; never saves.
  static std::shared_ptr<SearchHistory> make(std::int64_t mentionedKUID, std::optional<std::string> contactName,
                                             std::int32_t resultCount, const std::string& searchQuery,
                                             const std::string& searchType, std::int64_t timestamp,
                                             std::int64_t userAccountKUID,
                                             platform::objectstore::ManagedObjectContext& context);

  std::int64_t account_kuid() const { return int64Value("account_kuid"); }
  std::int64_t mention_kuid() const { return int64Value("mention_kuid"); }
  // make leaves this attribute unwritten when it is given no contact name, and the return type has
  // no way to show that.
  std::string mention_contact_name() const { return stringValue("mention_contact_name"); }
  std::int64_t result_count() const { return int64Value("result_count"); }
  std::string search_query() const { return stringValue("search_query"); }
  std::string search_type() const { return stringValue("search_type"); }
  std::int64_t timestamp() const { return int64Value("timestamp"); }
};

}  // namespace searchkit
