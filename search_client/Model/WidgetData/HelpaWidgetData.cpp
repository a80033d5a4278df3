/*
 * Unpacks a block whose objects are told apart by position: 0 list data, 1 departments, 2 modules,
 * 3 default department, 4 portal order. fromBlock checks the shape, fetches the parts by key and
 * hands them to HelpaPortal for joining. A short block is tracked and logged; a missing list,
 * department, module or order part just gives an absent result.
 */
#include "search_client/Model/WidgetData/HelpaWidgetData.h"

#include <nlohmann/json.hpp>

#include "search_client/Config/ClientKitEventTracker.h"
#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/WidgetData/WidgetResponseJSONKeys.h"

namespace searchclient {
namespace {

using HelpaKeys = WidgetResponseJSONKeys::HelpaWidgetData;

// A minimum: elements after the fifth are ignored.
constexpr std::size_t kBlockLength = 5;

std::int64_t defaultDepartmentOf(const nlohmann::json& element) {
  const auto* warmIndex = JSONFieldReader(element).object(HelpaKeys::DefaultData);
  // A missing default does not fail the block; -1 is passed on and marks no department unless one
  // has that identifier.
  if (!warmIndex) return -1;
  return JSONFieldReader(*warmIndex).base10(HelpaKeys::DefaultDepartmentID).value_or(-1);
}

}  // namespace

std::optional<HelpaWidgetData> HelpaWidgetData::fromBlock(const nlohmann::json& block,
                                                          const std::vector<std::string>& supportedModules) {
  if (!JSONFieldReader::isArrayOfObjects(block)) return std::nullopt;
  // Must precede the indexing below: block[4] on a four-element array would be out of bounds.
  if (block.size() < kBlockLength) {
    ClientKitEventTracker::invalidWidgetData("helpa", WidgetResponseJSONKeys::HelpaWidgetData::WidgetData);
    SearchClientKitLogger::warningLog("Error while parsing Helpa portal data");
    return std::nullopt;
  }
  const auto defaultDepartmentID = defaultDepartmentOf(block[3]);
  // Required to be present, although its content is not used here.
  if (!JSONFieldReader(block[0]).object(HelpaKeys::ListData)) return std::nullopt;
  const auto* departmentData = JSONFieldReader(block[1]).object(HelpaKeys::PermData);
  const auto* modules = JSONFieldReader(block[2]).object(HelpaKeys::ModuleData);
  const auto* portalOrder = JSONFieldReader(block[4]).member(HelpaKeys::PortalList);
  // Without the is_array test, an order of another shape could give a present result with no
  // portals instead of an absent one.
  if (!departmentData || !modules || !portalOrder || !portalOrder->is_array()) return std::nullopt;
  return HelpaWidgetData{HelpaPortal::helpaPortalsFromResponse(*departmentData, *modules, supportedModules,
                                                               defaultDepartmentID, *portalOrder)};
}

}  // namespace searchclient
