/*
 * Describes one department and declares its parsers, which are told the default department's
 * identifier by the caller.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"

namespace searchclient {

struct HelpaDepartment {
  std::int64_t departmentID = 0;
  std::string departmentName;
  // True only if departmentID equals the defaultDepartmentID passed in, so no department is the
  // default when none matches.
  bool isDefault = false;

  static WidgetDataOutcome<HelpaDepartment> fromDictionary(const nlohmann::json& dictionary,
                                                           std::int64_t defaultDepartmentID);
  static std::vector<HelpaDepartment> helpaDepartmentsFromResponse(const nlohmann::json& departments,
                                                                   std::int64_t defaultDepartmentID);
};

}  // namespace searchclient
