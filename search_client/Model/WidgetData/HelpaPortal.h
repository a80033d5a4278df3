/*
 * Groups a portal with its departments and modules, which arrive in separate JSON objects and are
 * joined by portal identifier.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/HelpaDepartment.h"
#include "search_client/Model/WidgetData/HelpaModule.h"

namespace searchclient {

struct HelpaPortal {
  std::int64_t portalID = 0;
  std::string portalName;
  // Read from the portal's own entry, false if absent, whereas a department's flag comes from
  // comparing identifiers.
  bool isDefault = false;
  // Empty when the portal has no department entry or the entry is no array of objects.
  std::vector<HelpaDepartment> helpaDepartments;
  std::vector<HelpaModule> helpaModules;

  // The portals of `portalOrder`, in its order; a portal without a usable "id" is left out.
  static std::vector<HelpaPortal> helpaPortalsFromResponse(const nlohmann::json& departmentData,
                                                           const nlohmann::json& modules,
                                                           const std::vector<std::string>& supportedModules,
                                                           std::int64_t defaultDepartmentID,
                                                           const nlohmann::json& portalOrder);
};

}  // namespace searchclient
