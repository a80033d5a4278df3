#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Color.h"

namespace searchkit {

class KOSAuthAdapter;
class KSFontConfig;
class KSNavigationbarConfig;
class KSThemeConfig;

// What the host fills before it starts the framework: its authentication adapter, the name of its
// property list, colours, fonts and the navigation-bar and theme styles; and, process-wide, the
// services it enables. The host fills it on the main queue before start-up; the framework only
// reads it afterwards.
class SearchKitConfig {
 public:
  SearchKitConfig();

  void setAuthAdapter(std::shared_ptr<KOSAuthAdapter> adapter) { authAdapter_ = std::move(adapter); }
  const std::shared_ptr<KOSAuthAdapter>& getAuthAdapter() const { return authAdapter_; }
  // A file name with its extension, in the host's main bundle; "Info.plist" unless set.
  void setPListFileNameForSearchKit(std::string fileName) { searchKitCustPListFile_ = std::move(fileName); }
  const std::string& getPListFileNameForSearchKit() const { return searchKitCustPListFile_; }
  void setSearchKitThemeColor(platform::ui::Color color) { searchKitThemeColor_ = std::move(color); }
  const platform::ui::Color& getSearchKitThemeColor() const { return searchKitThemeColor_; }
  void setFontConfig(std::shared_ptr<KSFontConfig> config) { searchKitFontConfig_ = std::move(config); }
  const std::shared_ptr<KSFontConfig>& getFontConfig() const { return searchKitFontConfig_; }
  void setSearchKitNavigationBarConfig(std::shared_ptr<KSNavigationbarConfig> config) {
    searchKitNavigationBarConfig_ = std::move(config);
  }
  const std::shared_ptr<KSNavigationbarConfig>& getSearchKitNavigationBarConfig() const {
    return searchKitNavigationBarConfig_;
  }
  void setSearchKitThemeConfig(std::shared_ptr<KSThemeConfig> config) {
    searchKitThemeConfig_ = std::move(config);
  }
  const std::shared_ptr<KSThemeConfig>& getSearchKitThemeConfig() const { return searchKitThemeConfig_; }

  // The services the host enables, order kept; handed on to the search client as well.
  static void setEnabledServices(const std::vector<std::string>& services);
  static std::vector<std::string> getEnabledServices();
  // What the search client answers for the enabled services, unchanged.
  static std::vector<std::string> getRequiredOAuthScopes();
  // Back to no enabled service, for tests.
  static void resetEnabledServices();

 private:
  std::shared_ptr<KOSAuthAdapter> authAdapter_;
  std::string searchKitCustPListFile_ = "Info.plist";
  platform::ui::Color searchKitThemeColor_;
  std::shared_ptr<KSFontConfig> searchKitFontConfig_;
  std::shared_ptr<KSNavigationbarConfig> searchKitNavigationBarConfig_;
  std::shared_ptr<KSThemeConfig> searchKitThemeConfig_;
};

}  // namespace searchkit
