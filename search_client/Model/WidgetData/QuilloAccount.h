/*
 * Describes one mail account together with its folders and labels, which are read in a separate
 * step.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/QuilloFolder.h"
#include "search_client/Model/WidgetData/QuilloTag.h"
#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"

namespace searchclient {

struct QuilloAccount {
  std::int64_t accountID = 0;
  std::string email;
  std::string displayName;
  // Required in the response, so 0 in a parsed account was sent by the server.
  std::int32_t accountType = 0;
  bool isDefault = false;
  // Like mailTags, filled only by quilloAccountsFromResponse.
  std::vector<QuilloFolder> mailFolders;
  std::vector<QuilloTag> mailTags;

  // Without its folders and labels.
  static WidgetDataOutcome<QuilloAccount> fromDictionary(const nlohmann::json& dictionary);
  static std::vector<QuilloAccount> quilloAccountsFromResponse(const nlohmann::json& accounts);
};

}  // namespace searchclient
