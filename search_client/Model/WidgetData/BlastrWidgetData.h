#pragma once

#include <string>
#include <vector>

#include "search_client/Model/WidgetData/BlastrModuleType.h"

namespace searchclient {

struct BlastrWidgetData {
  // In the list's order, duplicates kept.
  std::vector<BlastrModuleType> modules;

  static BlastrWidgetData fromModuleList(const std::vector<std::string>& moduleList);
};

}  // namespace searchclient
