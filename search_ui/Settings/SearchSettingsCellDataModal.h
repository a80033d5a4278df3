#pragma once

#include <optional>
#include <string>

#include "search_ui/Settings/SearchSettingsFeildType.h"

namespace searchkit {

// What one settings row shows: its title, the framework image of its icon and, for a sync row,
// the last-sync text.
class SearchSettingsCellDataModal {
 public:
  SearchSettingsCellDataModal(SearchSettingsFeildType type, std::string title,
                              std::optional<std::string> imgName, std::optional<std::string> subTitle)
      : title(std::move(title)), imageName(std::move(imgName)), type(type), subTitle(std::move(subTitle)) {}

  std::string title;
  std::optional<std::string> imageName;
  SearchSettingsFeildType type;
  std::optional<std::string> subTitle;
};

}  // namespace searchkit
