#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"

namespace searchclient {

struct HelpaDepartment {
  std::int64_t departmentID = 0;
  std::string departmentName;
  bool isDefault = false;

  static WidgetDataOutcome<HelpaDepartment> fromDictionary(const nlohmann::json& dictionary,
                                                           std::int64_t defaultDepartmentID);
  static std::vector<HelpaDepartment> helpaDepartmentsFromResponse(const nlohmann::json& departments,
                                                                   std::int64_t defaultDepartmentID);
};

struct HelpaModule {
  std::int16_t moduleID = 0;
  std::string moduleName;

  bool operator==(const HelpaModule&) const = default;

  // The entries whose key is one of `supportedModules`, in the object's key order. An entry whose
  // key is no 16-bit integer or whose value is no text is left out.
  static std::vector<HelpaModule> helpaModulesFromResponse(const nlohmann::json& modules,
                                                           const std::vector<std::string>& supportedModules);
};

struct HelpaPortal {
  std::int64_t portalID = 0;
  std::string portalName;
  bool isDefault = false;
  std::vector<HelpaDepartment> helpaDepartments;
  std::vector<HelpaModule> helpaModules;

  // The portals of `portalOrder`, in its order; a portal without a usable "id" is left out.
  static std::vector<HelpaPortal> helpaPortalsFromResponse(const nlohmann::json& departmentData,
                                                           const nlohmann::json& modules,
                                                           const std::vector<std::string>& supportedModules,
                                                           std::int64_t defaultDepartmentID,
                                                           const nlohmann::json& portalOrder);
};

struct HelpaWidgetData {
  std::vector<HelpaPortal> helpaPortals;

  // The block's five positional objects unpacked; absent when the block is unusable, and reported
  // when it is short.
  static std::optional<HelpaWidgetData> fromBlock(const nlohmann::json& block,
                                                  const std::vector<std::string>& supportedModules);
};

}  // namespace searchclient
