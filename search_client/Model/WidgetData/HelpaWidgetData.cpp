#include "search_client/Model/WidgetData/HelpaWidgetData.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "search_client/Config/ClientKitEventTracker.h"
#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/WidgetData/WidgetDataListParser.h"
#include "search_client/Model/WidgetData/WidgetResponseJSONKeys.h"
#include "search_client/Utils/Base10Integer.h"

namespace searchclient {
namespace {

using HelpaKeys = WidgetResponseJSONKeys::HelpaWidgetData;

const WidgetDataListTexts kDepartmentTexts{"helpa", "Error while parsing helpa department data"};
constexpr std::size_t kBlockLength = 5;

std::optional<std::int16_t> int16Of(const std::string& text) {
  const auto value = Base10Integer::parse(text);
  if (!value || *value < std::numeric_limits<std::int16_t>::min() ||
      *value > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return static_cast<std::int16_t>(*value);
}

std::int64_t defaultDepartmentOf(const nlohmann::json& element) {
  const auto* warmIndex = JSONFieldReader(element).object(HelpaKeys::DefaultData);
  if (!warmIndex) return -1;
  return JSONFieldReader(*warmIndex).base10(HelpaKeys::DefaultDepartmentID).value_or(-1);
}

}  // namespace

WidgetDataOutcome<HelpaDepartment> HelpaDepartment::fromDictionary(const nlohmann::json& dictionary,
                                                                   std::int64_t defaultDepartmentID) {
  const JSONFieldReader reader(dictionary);
  const auto id = reader.base10("id");
  if (!id) return WidgetDataErrorTypes::missingField("id");
  const auto name = reader.text("name");
  if (!name) return WidgetDataErrorTypes::missingField("name");
  return HelpaDepartment{*id, *name, *id == defaultDepartmentID};
}

std::vector<HelpaDepartment> HelpaDepartment::helpaDepartmentsFromResponse(const nlohmann::json& departments,
                                                                           std::int64_t defaultDepartmentID) {
  return WidgetDataListParser::itemsOf<HelpaDepartment>(
      departments, kDepartmentTexts,
      [&](const nlohmann::json& object) { return fromDictionary(object, defaultDepartmentID); });
}

std::vector<HelpaModule> HelpaModule::helpaModulesFromResponse(
    const nlohmann::json& modules, const std::vector<std::string>& supportedModules) {
  std::vector<HelpaModule> result;
  if (!modules.is_object()) return result;
  for (const auto& [key, name] : modules.items()) {
    if (std::find(supportedModules.begin(), supportedModules.end(), key) == supportedModules.end()) continue;
    const auto id = int16Of(key);
    if (!id || !name.is_string()) continue;
    result.push_back({*id, name.get<std::string>()});
  }
  return result;
}

std::vector<HelpaPortal> HelpaPortal::helpaPortalsFromResponse(
    const nlohmann::json& departmentData, const nlohmann::json& modules,
    const std::vector<std::string>& supportedModules, std::int64_t defaultDepartmentID,
    const nlohmann::json& portalOrder) {
  std::vector<HelpaPortal> portals;
  if (!JSONFieldReader::isArrayOfObjects(portalOrder)) return portals;
  for (const auto& object : portalOrder) {
    const JSONFieldReader reader(object);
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

std::optional<HelpaWidgetData> HelpaWidgetData::fromBlock(const nlohmann::json& block,
                                                          const std::vector<std::string>& supportedModules) {
  if (!JSONFieldReader::isArrayOfObjects(block)) return std::nullopt;
  if (block.size() < kBlockLength) {
    ClientKitEventTracker::invalidWidgetData("helpa", WidgetResponseJSONKeys::HelpaWidgetData::WidgetData);
    SearchClientKitLogger::warningLog("Error while parsing Helpa portal data");
    return std::nullopt;
  }
  const auto defaultDepartmentID = defaultDepartmentOf(block[3]);
  if (!JSONFieldReader(block[0]).object(HelpaKeys::ListData)) return std::nullopt;
  const auto* departmentData = JSONFieldReader(block[1]).object(HelpaKeys::PermData);
  const auto* modules = JSONFieldReader(block[2]).object(HelpaKeys::ModuleData);
  const auto* portalOrder = JSONFieldReader(block[4]).member(HelpaKeys::PortalList);
  if (!departmentData || !modules || !portalOrder || !portalOrder->is_array()) return std::nullopt;
  return HelpaWidgetData{HelpaPortal::helpaPortalsFromResponse(*departmentData, *modules, supportedModules,
                                                               defaultDepartmentID, *portalOrder)};
}

}  // namespace searchclient
