/*
 * Connects the SDK to the local analytics server and gives the tests their view of it. The
 * constructor sets the server's address and key directly, so a test can register a device without
 * a start-up; writeSdkConfiguration puts the same values into the lists for tests that launch. The
 * other helpers wait for queues and callbacks and search the recorded requests.
 */
#include "tests/kanalytics/AnalyticsServerFixture.h"

#include <algorithm>
#include <atomic>
#include <fstream>

#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "localkelo/analytics/AnalyticsService.h"

namespace kanalyticstest {

AnalyticsServerFixture::AnalyticsServerFixture() {
  kanalytics::KAPIIManager::getInstance().setServerURL(localkelo::LocalKelo::kAnalyticsHost);
  kanalytics::KANetworking::sharedManager().setApiToken(localkelo::AnalyticsService::kApiKey);
}

void AnalyticsServerFixture::writeSdkConfiguration() const {
  std::ofstream(sdk.appBundle / "KAnalytics-Config.plist")
      << "<plist><dict><key>KA_API_KEY</key><string>" << localkelo::AnalyticsService::kApiKey
      << "</string><key>KA_SERVER_URL</key><string>" << localkelo::LocalKelo::kAnalyticsHost
      << "</string></dict></plist>";
  std::ofstream(sdk.appBundle / "Info.plist")
      << "<plist><dict><key>CFBundleDisplayName</key><string>Pad</string>"
         "<key>CFBundleIdentifier</key><string>com.kelo.inhouse.keyvant</string>"
         "<key>KA_DEBUG_MODE</key><integer>1</integer></dict></plist>";
}

std::shared_ptr<kanalytics::KAGlobalQueue> AnalyticsServerFixture::queue() {
  return kanalytics::KAGlobalQueue::sharedQueue();
}

void AnalyticsServerFixture::settle() { queue()->waitUntilIdle(); }

localkelo::AnalyticsService& AnalyticsServerFixture::server() { return kelo.analyticsService(); }

std::int64_t AnalyticsServerFixture::registerDevice() {
  // The callback shares ownership of the value, so it can still write to it if the wait gives up
  // and this method has returned. In that case the caller gets -1.
  auto deviceId = std::make_shared<std::atomic<std::int64_t>>(-1);
  kanalytics::KAPIIManager::getInstance().registerDevice([deviceId](std::int64_t id) { *deviceId = id; });
  pumpUntil([&] { return *deviceId >= 0; });
  return *deviceId;
}

std::size_t AnalyticsServerFixture::requestsTo(const std::string& word) {
  const auto requests = kelo.analytics().requests();
  // The slash in front makes the word match a whole last path segment, so a longer name that
  // merely ends in it is not counted.
  return std::ranges::count_if(requests, [&](const auto& request) { return request.path.ends_with("/" + word); });
}

std::string AnalyticsServerFixture::lastQueryTo(const std::string& word) {
  const auto requests = kelo.analytics().requests();
  // Goes backwards from the newest request, so the first match is the latest one; with no match
  // the result is empty.
  for (auto request = requests.rbegin(); request != requests.rend(); ++request) {
    if (request->path.ends_with("/" + word)) return request->query;
  }
  return "";
}

}  // namespace kanalyticstest
