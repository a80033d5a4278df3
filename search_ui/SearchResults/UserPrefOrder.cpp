/*
 * Turns the current user's stored service order into tab descriptions, from which the results
 * tables and the lookup of a tab's key are built. The order is read again on each call, so answers
 * follow the stored order and may differ from tabs already on screen.
 */
#include "search_ui/SearchResults/UserPrefOrder.h"

#include <algorithm>

#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/UserPrefManager.h"

namespace searchkit {

std::vector<IndicatorInfo> UserPrefOrder::entries() {
  const auto account = KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID());
  if (!account) return {};
  const auto ordered = UserPrefManager::getOrderedServiceListForUser(*account);
  if (!ordered) return {};
  std::vector<IndicatorInfo> entries;
  entries.reserve(ordered->size());
  for (const auto& key : *ordered) {
    // The stored empty order reads back as one empty key, which names no service.
    if (!key.empty()) entries.push_back({SearchKitUtil::getServiceDisplayName(key), key, ""});
  }
  return entries;
}

std::vector<std::shared_ptr<TableViewController>> UserPrefOrder::tables() {
  std::vector<std::shared_ptr<TableViewController>> tables;
  // The temporary list lives until the loop ends, so its entries can be moved into the tables.
  for (auto& entry : entries()) {
    tables.push_back(std::make_shared<TableViewController>(platform::ui::TableViewStyle::grouped, std::move(entry)));
  }
  return tables;
}

std::optional<std::string> UserPrefOrder::serviceKeyAt(std::int64_t index) {
  const auto tabs = entries();
  // Without this check last would be -1, and std::clamp is undefined when its upper bound lies
  // below its lower one.
  if (tabs.empty()) return std::nullopt;
  const auto last = static_cast<std::int64_t>(tabs.size()) - 1;
  // With three tabs, index 7 gives the third tab's key and index -2 the first's.
  return tabs[static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, last))].serviceName;
}

}  // namespace searchkit
