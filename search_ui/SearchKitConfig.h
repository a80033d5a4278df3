#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Guarded.h"
#include "platform/ui/Color.h"

namespace searchkit {

class KOSAuthAdapter;
class KSFontConfig;
class KSNavigationbarConfig;
class KSThemeConfig;
class SearchKitCalloutUIConfig;
class SearchKitResultUIConfig;
class SearchKitURLConfig;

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
  // Fills the names the host left out from those it gave, in its own object, and keeps that; a
  // configuration without any name changes nothing.
  void setFontConfig(std::shared_ptr<KSFontConfig> config);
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

  // Written by start-up only, possibly from a background queue, and read from any thread: each is
  // published whole and read as a strong reference.
  platform::ui::Color snackBarActionButtonColor() const { return snackBarActionButtonColor_.get(); }
  void setSnackBarActionButtonColor(platform::ui::Color color) { snackBarActionButtonColor_.set(std::move(color)); }
  std::shared_ptr<const SearchKitURLConfig> searchKitURLConfig() const { return searchKitURLConfig_.get(); }
  void setSearchKitURLConfig(std::shared_ptr<const SearchKitURLConfig> config) {
    searchKitURLConfig_.set(std::move(config));
  }
  std::shared_ptr<const SearchKitResultUIConfig> searchResultUIConfig() const { return searchResultUIConfig_.get(); }
  void setSearchResultUIConfig(std::shared_ptr<const SearchKitResultUIConfig> config) {
    searchResultUIConfig_.set(std::move(config));
  }
  // Nothing writes it.
  const std::shared_ptr<SearchKitCalloutUIConfig>& searchCalloutUIConfig() const { return searchCalloutUIConfig_; }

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
  platform::Guarded<platform::ui::Color> snackBarActionButtonColor_;
  platform::Guarded<std::shared_ptr<const SearchKitURLConfig>> searchKitURLConfig_;
  platform::Guarded<std::shared_ptr<const SearchKitResultUIConfig>> searchResultUIConfig_;
  std::shared_ptr<SearchKitCalloutUIConfig> searchCalloutUIConfig_;
  platform::ui::Color searchKitThemeColor_;
  std::shared_ptr<KSFontConfig> searchKitFontConfig_;
  std::shared_ptr<KSNavigationbarConfig> searchKitNavigationBarConfig_;
  std::shared_ptr<KSThemeConfig> searchKitThemeConfig_;
};

}  // namespace searchkit
