/*
 * Maps each module text to one enum value, so {"Lists", "x"} gives {list, other} and no entry is
 * dropped.
 */
#include "search_client/Model/WidgetData/BlastrWidgetData.h"

namespace searchclient {

BlastrWidgetData BlastrWidgetData::fromModuleList(const std::vector<std::string>& moduleList) {
  BlastrWidgetData data;
  for (const auto& module : moduleList) data.modules.push_back(blastrModuleTypeFromModuleText(module));
  return data;
}

}  // namespace searchclient
