#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/VaultoFolder.h"
#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"

namespace searchclient {

// A team of the file-storage service with its folders.
struct VaultoTeam {
  std::string id;
  std::string name;
  std::vector<VaultoFolder> folders;
  bool isDefault = false;

  // Reads the same keys as a folder.
  static WidgetDataOutcome<VaultoTeam> fromDictionary(const nlohmann::json& dictionary);
  // Stops at the first bad team, and at the first bad folder, keeping what was built before it.
  static std::vector<VaultoTeam> vaultoTeamsFromResponse(const nlohmann::json& teams,
                                                         const nlohmann::json& teamFolders,
                                                         const std::optional<std::string>& defaultTeamID);
};

}  // namespace searchclient
