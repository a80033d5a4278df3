#include "tests/kanalytics/AnalyticsServerFixture.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "localkelo/analytics/AnalyticsService.h"

namespace kanalyticstest {

AnalyticsServerFixture::AnalyticsServerFixture() {
  kanalytics::KAPIIManager::sharedManager().setServerURL(localkelo::LocalKelo::kAnalyticsHost);
  kanalytics::KANetworking::sharedManager().setApiToken(localkelo::AnalyticsService::kApiKey);
}

std::shared_ptr<kanalytics::KAGlobalQueue> AnalyticsServerFixture::queue() {
  return kanalytics::KAGlobalQueue::sharedQueue();
}

void AnalyticsServerFixture::settle() { queue()->waitUntilIdle(); }

localkelo::AnalyticsService& AnalyticsServerFixture::server() { return kelo.analyticsService(); }

std::int64_t AnalyticsServerFixture::registerDevice() {
  std::atomic<std::int64_t> deviceId{-1};
  kanalytics::KANetworking::sharedManager().POSTWith(
      1351, R"({"model":"phone"})", std::nullopt, std::nullopt,
      [&](const nlohmann::json& answer) { deviceId = answer.value("data", std::int64_t{0}); },
      [&](const auto&) { deviceId = 0; });
  pumpUntil([&] { return deviceId >= 0; });
  kanalytics::KAPIIManager::sharedManager().setRegDeviceId(deviceId);
  return deviceId;
}

}  // namespace kanalyticstest
