/*
 * Sets up a pretend host app around a local search server and runs searches against it for the
 * tests. A test first installs the bundle that names the server's host, may then route the
 * contacts host for photos, and searches through the shared client. The kit and the client keep
 * their state in process-wide objects, so `resetSearchProcessState` has to run between tests that
 * must not see each other's values.
 */
#include "tests/search_ui/LocalSearchHost.h"

#include <cstdio>
#include <fstream>
#include <optional>

#include "localkelo/LocalKelo.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/Bundle.h"
#include "platform/net/NetworkRouting.h"
#include "platform/ui/Image.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/UserAgentHelper.h"
#include "search_client/Search/SearchAPI.h"
#include "search_client/Search/SearchError.h"
#include "search_client/Search/SearchQuery.h"
#include "search_client/Search/SearchRequestParams.h"
#include "search_client/Search/SearchResponse.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"

namespace searchkittest {

void installHostPointingAtLocalSearch(const std::filesystem::path& deviceDirectory) {
  const auto folder = deviceDirectory / "Applications" / "Keyvant.app";
  // An output stream does not create missing folders, so without this the property list would
  // silently not be written.
  std::filesystem::create_directories(folder);
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the bundle is made from the folder.
  std::ofstream(folder / "Info.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>CFBundleIdentifier</key><string>com.kelo.keyvant.tests</string>
  <key>SearchServerHost</key><string>search.kelo.test</string>
</dict></plist>)";
  platform::Bundle::setMain(platform::Bundle(folder));
}

bool serveContactPhoto(localkelo::LocalKelo& kelo, const std::string& kuid, const std::string& imageName) {
  localkelo::Response photo;
  // `imageName` must name an image in the framework bundle, because the result is dereferenced
  // without a check.
  const auto bytes =
      platform::ui::Image::named(imageName, searchkit::KeloSearchKit::frameworkBundle())->data();
  photo.body.assign(bytes.begin(), bytes.end());
  photo.contentType = "image/png";
  kelo.searchService().setContactPhotoReply(kuid, photo);
  return platform::net::NetworkRouting::shared().mapHost("contacts.kelo.test", "127.0.0.1",
                                                         kelo.search().port());
}

void resetSearchProcessState() {
  searchkit::KeloSearchKit::reset();
  searchkit::SearchKitConfig::resetEnabledServices();
  searchclient::KeloSearchClientKit::reset();
  searchclient::APIRequestParamConstants::AppInfoParamValues::reset();
  searchclient::UserAgentHelper::reset();
}

std::shared_ptr<searchclient::SearchResults> searchEveryService(
    const std::string& query, int resultsPerService, const std::function<bool(std::function<bool()>)>& pumpUntil) {
  auto text = std::make_shared<searchclient::SearchQuery>();
  text->setQuery(query);
  const auto request = searchclient::SearchRequestParams::SearchRequestParamsBuilder()
                           .setSearchQuery(text)
                           .setServicesToSearch(searchkit::SearchKitConfig::getEnabledServices())
                           .setSearchType("all")
                           .setNumberOfResults(resultsPerService)
                           .build();
  // Two layers tell two cases apart: an empty outer optional means no reply yet, while a null
  // pointer inside means a reply without a response. The callback shares ownership, so a reply
  // that comes after this function has given up still writes to live memory.
  auto answer = std::make_shared<std::optional<std::shared_ptr<searchclient::SearchResponse>>>();
  searchclient::KeloSearchClientKit::sharedInstance()->getSearchAPI()->search(
      *request, [answer](std::shared_ptr<searchclient::SearchResponse> response, std::optional<searchclient::SearchError> error) {
        if (error) std::fprintf(stderr, "search failed: %s\n", error->description().c_str());
        *answer = std::move(response);
      });
  if (!pumpUntil([answer] { return answer->has_value(); })) return nullptr;
  const auto response = answer->value_or(nullptr);
  return response ? response->searchResults() : nullptr;
}

}  // namespace searchkittest
