#pragma once

#include <string>

#include "platform/ui/Color.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"

namespace searchkit {

// The framework's constant groups.
struct SearchKitConstants {
  using I18NUtil = searchkit::I18NUtil;
  using ColorConstants = searchkit::ColorConstants;

  // The text icon of a result row: the palette colour of the row id modulo 8, black for a
  // negative remainder.
  static platform::ui::Color getRandomColor(int rowID);
  // Behind a service's icon in the settings lists; an unlisted service gets a random palette colour.
  static platform::ui::Color getBGColorForAppReorderCell(const std::string& serviceName);
  // A help-page application's colour; the name is compared as given.
  static platform::ui::Color getColorForHelpPage(const std::string& serviceName);

  // Posted on the default notification centre by the widget-data download.
  struct CustomNotificationNames {
    static constexpr const char* ContactsDownloadComplete = "contactsdownloadcomplete";
    static constexpr const char* WidgetDataDownloadComplete = "widgetdatadownloadcomplete";
    static constexpr const char* StartContactsSync = "startcontactsSync";
  };

  struct ImageNameConstants {
    // The profile picture a department card starts with.
    static constexpr const char* StaffaDepartmentImage = "searchsdk-department";
  };

  struct iPadConstants {
    // Shown on iPad in place of a quick preview; empty for services that have one.
    static std::string NoCalloutSupportMsg(const std::string& forService);
  };
};

}  // namespace searchkit
