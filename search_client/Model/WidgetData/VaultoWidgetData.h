#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"

namespace searchclient {

struct VaultoFolder {
  std::string id;
  std::string name;

  bool operator==(const VaultoFolder&) const = default;

  static WidgetDataOutcome<VaultoFolder> fromDictionary(const nlohmann::json& dictionary);
};

struct VaultoTeam {
  std::string id;
  std::string name;
  std::vector<VaultoFolder> folders;
  bool isDefault = false;

  static WidgetDataOutcome<VaultoTeam> fromDictionary(const nlohmann::json& dictionary);
  // Stops at the first bad team, and at the first bad folder, keeping what was built before it.
  static std::vector<VaultoTeam> vaultoTeamsFromResponse(const nlohmann::json& teams,
                                                         const nlohmann::json& teamFolders,
                                                         const std::optional<std::string>& defaultTeamID);
};

enum class VaultoEdition { enterprise = 0, team = 1 };

// Absent for anything but 0 and 1.
std::optional<VaultoEdition> vaultoEditionFromRawValue(std::int64_t value);

struct VaultoWidgetData {
  VaultoEdition edition = VaultoEdition::team;
  std::vector<VaultoTeam> teams;

  // Absent without a text "edition". Tells nobody of a failure.
  static std::optional<VaultoWidgetData> vaultoWidgetDataFrom(const nlohmann::json& response);
};

}  // namespace searchclient
