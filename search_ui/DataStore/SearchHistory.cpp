/*
 * Creates a history row for one query, together with its result count and the contact it mentions,
 * if one is named.
 */
#include "search_ui/DataStore/SearchHistory.h"

namespace searchkit {

std::shared_ptr<SearchHistory> SearchHistory::make(std::int64_t mentionedKUID, std::optional<std::string> contactName,
                                                   std::int32_t resultCount, const std::string& searchQuery,
                                                   const std::string& searchType, std::int64_t timestamp,
                                                   std::int64_t userAccountKUID,
                                                   platform::objectstore::ManagedObjectContext& context) {
  // Each call inserts a new row: a repeated query is not merged with its earlier one, and older
  // rows are not trimmed here.
  auto row = insertInto(context);
  if (!row) return nullptr;
  row->setValue("mention_kuid", mentionedKUID);
  // Goes through setText because the name is optional; mention_kuid above is written in either
  // case.
  row->setText("mention_contact_name", contactName);
  row->setValue("result_count", std::int64_t{resultCount});
  row->setValue("search_query", searchQuery);
  row->setValue("search_type", searchType);
  row->setValue("timestamp", timestamp);
  row->setValue("account_kuid", userAccountKUID);
  return row;
}

}  // namespace searchkit
