#pragma once

#include <string>

#include "search_ui/Constants/I18NUtil.h"

namespace searchkit {

// The framework's constant groups.
struct SearchKitConstants {
  using I18NUtil = searchkit::I18NUtil;

  // Posted on the default notification centre by the widget-data download.
  struct CustomNotificationNames {
    static constexpr const char* ContactsDownloadComplete = "contactsdownloadcomplete";
    static constexpr const char* WidgetDataDownloadComplete = "widgetdatadownloadcomplete";
    static constexpr const char* StartContactsSync = "startcontactsSync";
  };

  struct iPadConstants {
    // Shown on iPad in place of a quick preview; empty for services that have one.
    static std::string NoCalloutSupportMsg(const std::string& forService);
  };
};

}  // namespace searchkit
