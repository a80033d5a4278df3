#include "search_ui/SearchResults/UserPrefOrder.h"

#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/UserPrefManager.h"

namespace searchkit {

std::vector<IndicatorInfo> UserPrefOrder::entries() {
  const auto account = KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID());
  if (!account) return {};
  const auto ordered = UserPrefManager::getOrderedServiceListForUser(*account);
  if (!ordered) return {};
  std::vector<IndicatorInfo> entries;
  entries.reserve(ordered->size());
  for (const auto& key : *ordered) entries.push_back({SearchKitUtil::getServiceDisplayName(key), key, std::nullopt});
  return entries;
}

}  // namespace searchkit
