/*
 * Joins three JSON values into portals: the order list supplies each portal and its place, while
 * departments and modules are looked up under the portal's identifier. A portal that lacks either
 * is still kept, with that list empty.
 */
#include "search_client/Model/WidgetData/HelpaPortal.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

std::vector<HelpaPortal> HelpaPortal::helpaPortalsFromResponse(
    const nlohmann::json& departmentData, const nlohmann::json& modules,
    const std::vector<std::string>& supportedModules, std::int64_t defaultDepartmentID,
    const nlohmann::json& portalOrder) {
  std::vector<HelpaPortal> portals;
  if (!JSONFieldReader::isArrayOfObjects(portalOrder)) return portals;
  for (const auto& object : portalOrder) {
    const JSONFieldReader reader(object);
    // The lookups below use the id's own text, not its parsed number, so an id written "0042"
    // finds only an entry keyed "0042".
    const auto lookupKey = reader.text("id");
    const auto id = reader.base10("id");
    if (!id) continue;
    HelpaPortal portal{*id, reader.textOr("name", ""), reader.boolean("isDefault").value_or(false), {}, {}};
    if (const auto* departments = JSONFieldReader(departmentData).member(lookupKey->c_str());
        departments && JSONFieldReader::isArrayOfObjects(*departments))
      portal.helpaDepartments =
          HelpaDepartment::helpaDepartmentsFromResponse(*departments, defaultDepartmentID);
    if (const auto* portalModules = JSONFieldReader(modules).object(lookupKey->c_str()))
      portal.helpaModules = HelpaModule::helpaModulesFromResponse(*portalModules, supportedModules);
    portals.push_back(std::move(portal));
  }
  return portals;
}

}  // namespace searchclient
