/*
 * Reads departments from a JSON object that maps identifier texts to names, not from an array.
 */
#include "search_client/Model/WidgetData/StaffaDepartment.h"

#include <nlohmann/json.hpp>

#include "search_client/Utils/Base10Integer.h"

namespace searchclient {

std::vector<StaffaDepartment> StaffaDepartment::staffaDepartmentsFromResponse(
    const nlohmann::json& departments) {
  std::vector<StaffaDepartment> result;
  if (!departments.is_object()) return result;
  // The library's default object type sorts its keys as text, so "10" comes before "9".
  for (const auto& [key, name] : departments.items()) {
    const auto id = Base10Integer::parse(key);
    if (id && name.is_string()) result.push_back({*id, name.get<std::string>()});
  }
  return result;
}

}  // namespace searchclient
