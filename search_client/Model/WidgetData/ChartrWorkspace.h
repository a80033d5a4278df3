#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/ChartrWorkspaceType.h"
#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"
#include "search_client/Model/WidgetData/WidgetDataListParser.h"

namespace searchclient {

struct ChartrWorkspace {
  std::int64_t workspaceID = 0;
  std::string workspaceName;
  bool isDefault = false;
  ChartrWorkspaceType workspaceType = ChartrWorkspaceType::personal;

  // An identifier is recorded in workspaceIds only once its workspace is built, so a dropped
  // workspace does not shadow a later good one.
  static WidgetDataOutcome<ChartrWorkspace> fromDictionary(const nlohmann::json& dictionary,
                                                           ChartrWorkspaceType type);
  // Empties workspaceIds first: identifiers are unique within one list only.
  static std::vector<ChartrWorkspace> chartrWorkspacesFromResponse(const nlohmann::json& workspaces,
                                                                   ChartrWorkspaceType type);

  static WidgetDataIdentifierList workspaceIds;
};

}  // namespace searchclient
