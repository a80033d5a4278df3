#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "search_client/Model/WidgetData/ChartrWorkspace.h"

namespace searchclient {

struct ChartrWidgetData {
  std::vector<ChartrWorkspace> chartrWorkspaces;

  // Each entry's personal workspaces, then its shared ones; an inner list of another shape is skipped.
  static ChartrWidgetData fromEntries(const nlohmann::json& entries);
};

}  // namespace searchclient
