#include "search_client/Model/WidgetData/BlastrWidgetData.h"

namespace searchclient {

std::int64_t getModuleID(BlastrModuleType type) { return static_cast<std::int64_t>(type); }

std::string_view getModuleName(BlastrModuleType type) {
  switch (type) {
    case BlastrModuleType::campaign:
      return "Campaigns";
    case BlastrModuleType::subscriber:
      return "Subscribers";
    case BlastrModuleType::list:
      return "Lists";
    case BlastrModuleType::other:
      break;
  }
  return "Unknown";
}

std::optional<BlastrModuleType> blastrModuleTypeFromRawValue(std::int64_t value) {
  if (value < 1 || value > 4) return std::nullopt;
  return static_cast<BlastrModuleType>(value);
}

BlastrWidgetData BlastrWidgetData::fromModuleList(const std::vector<std::string>& moduleList) {
  BlastrWidgetData data;
  for (const auto& module : moduleList) {
    if (module == "Campaigns")
      data.modules.push_back(BlastrModuleType::campaign);
    else if (module == "Subcribers")
      data.modules.push_back(BlastrModuleType::subscriber);
    else if (module == "Lists")
      data.modules.push_back(BlastrModuleType::list);
    else
      data.modules.push_back(BlastrModuleType::other);
  }
  return data;
}

}  // namespace searchclient
