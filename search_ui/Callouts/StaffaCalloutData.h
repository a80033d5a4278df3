#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "search_ui/Callouts/RowData.h"
#include "search_ui/Callouts/StaffaOpenInAppTypes.h"

namespace searchkit {

// An employee card as data: its title, its picture (an address or a kit image name), its rows and
// what opens the person in the HR app. No screen makes or reads one.
class StaffaCalloutData {
 public:
  explicit StaffaCalloutData(std::string withTitle) : title(std::move(withTitle)) {}

  std::optional<bool> openInAppSupported;
  std::optional<std::string> imageURL;
  std::optional<std::string> imageName;
  std::string title;
  std::vector<RowData> keyValuePairs;
  std::map<std::string, std::string> openInAppData;
  std::optional<StaffaOpenInAppTypes> openInAppType;
};

}  // namespace searchkit
