/*
 * Installs a host bundle as the process's main bundle for the length of a test and, on request,
 * starts the shared client with the test's adapter and the recording listener.
 */
#include "tests/search_client/SearchClientFixture.h"

#include <fstream>

#include "platform/foundation/Bundle.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_client/Config/SearchClientKitEventListeners.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/UserAgentHelper.h"

namespace searchclienttest {

SearchClientFixture::SearchClientFixture() {
  useHostBundle("Keyvant.app", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>CFBundleIdentifier</key><string>com.kelo.keyvant.tests</string>
  <key>CFBundleName</key><string>Keyvant</string>
  <key>CFBundleShortVersionString</key><string>2.1</string>
  <key>SearchServerHost</key><string>search.kelo.test</string>
</dict></plist>)");
}

SearchClientFixture::~SearchClientFixture() { platform::Bundle::resetMain(); }

std::shared_ptr<searchclient::SearchClientKitConfig> SearchClientFixture::startClient(
    std::shared_ptr<searchclient::KSClientAuthAdapter> adapter, searchclient::KSClientBuildType buildType) {
  auto config = std::make_shared<searchclient::SearchClientKitConfig>();
  config->setAuthAdapter(std::move(adapter));
  auto client = searchclient::KeloSearchClientKit::sharedInstance();
  client->initialize(config, buildType);
  auto listeners = std::make_shared<searchclient::SearchClientKitEventListeners>();
  // The listener is the fixture's own member, so a test can read what the client reported.
  listeners->setErrorListener(listener);
  client->setSearchClientKitEventListeners(listeners);
  return config;
}

void SearchClientFixture::useHostBundle(const std::string& name, const std::string& infoPlistXML) {
  const auto folder = device.path() / "Applications" / name;
  std::filesystem::create_directories(folder);
  // The unnamed stream is destroyed at the end of this statement, which writes the file out before
  // the bundle is set up from its folder.
  std::ofstream(folder / "Info.plist") << infoPlistXML;
  platform::Bundle::setMain(platform::Bundle(folder));
  // Follows setMain(), so that what these two hand out next belongs to the new bundle.
  searchclient::APIRequestParamConstants::AppInfoParamValues::reset();
  searchclient::UserAgentHelper::reset();
}

}  // namespace searchclienttest
