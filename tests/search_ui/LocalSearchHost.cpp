#include "tests/search_ui/LocalSearchHost.h"

#include <fstream>

#include "platform/foundation/Bundle.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/UserAgentHelper.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"

namespace searchkittest {

void installHostPointingAtLocalSearch(const std::filesystem::path& deviceDirectory) {
  const auto folder = deviceDirectory / "Applications" / "Keyvant.app";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Info.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>CFBundleIdentifier</key><string>com.kelo.keyvant.tests</string>
  <key>SearchServerHost</key><string>search.kelo.test</string>
</dict></plist>)";
  platform::Bundle::setMain(platform::Bundle(folder));
}

void resetSearchProcessState() {
  searchkit::KeloSearchKit::reset();
  searchkit::SearchKitConfig::resetEnabledServices();
  searchclient::KeloSearchClientKit::reset();
  searchclient::APIRequestParamConstants::AppInfoParamValues::reset();
  searchclient::UserAgentHelper::reset();
}

}  // namespace searchkittest
