/*
 * Times two steps of the analytics path: tracking an event into the shared record queue, and
 * building the JSON text of a batch of fifty records. Each benchmark has its own temporary device
 * directory and resets the shared queue at its end, so its queue is not left to the next run.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAEvent.h"
#include "KAnalytics/common/KAEventsProtocol.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KANetworking.h"
#include "platform/foundation/DeviceDirectory.h"

namespace {

constexpr std::size_t kBatchRecords = 50;

// A host catalogue that knows every event, as the app's does.
class EveryEventCatalogue final : public kanalytics::KAEventsProtocol {
 public:
  bool answersFormatTypeToPrivateObject() const override { return true; }
  std::optional<kanalytics::KAPrivateObject> formatTypeToPrivateObject(
      const std::optional<std::string>&, const std::optional<std::string>&) const override {
    // Both arguments are ignored, so each lookup gets the same object at next to no cost.
    return kanalytics::KAPrivateObject{"69"};
  }
};

platform::PropertyValue properties() {
  return platform::PropertyValue::Dictionary{{"tab", "codes"}, {"position", 2}, {"signedIn", true}};
}

// Normalisation, validation with the pretty-printed length check, translation, and the append on
// the record queue, which the timing waits for.
void BM_TrackEventToQueue(benchmark::State& state) {
  const platform::TemporaryDeviceDirectory device;
  kanalytics::KABundle::getInstance().setEventsProtocolClass(std::make_shared<EveryEventCatalogue>());
  auto& engine = kanalytics::KAEngine::getInstance();
  const auto queue = kanalytics::KAGlobalQueue::sharedQueue();
  for (auto _ : state) {
    engine.trackEvent("Tab Tapped", "Main Tabs", properties(), false);
  }
  queue->waitUntilIdle();
  // Counts the records found in the queue, not the iterations, so a dropped event would not count
  // as processed. This has to come after the wait and before removeAllData empties the queue.
  state.SetItemsProcessed(static_cast<std::int64_t>(queue->queue(kanalytics::kKAEvents).size()));
  queue->removeAllData();
  kanalytics::KAGlobalQueue::resetSharedQueue();
}
BENCHMARK(BM_TrackEventToQueue)->UseRealTime();

void BM_BatchBodyOfFifty(benchmark::State& state) {
  const platform::TemporaryDeviceDirectory device;
  kanalytics::KAGlobalQueue::Records batch;
  // The batch is built once, outside the loop; only the body and its dump to text are timed.
  for (std::size_t i = 0; i < kBatchRecords; ++i) {
    batch.push_back(std::make_shared<kanalytics::KAEvent>("Tab_Tapped", "Main_Tabs", "69", properties()));
  }
  const auto deviceInfo = nlohmann::json{{"model", "phone"}, {"os", "18.0"}};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        kanalytics::KANetworking::batchBody(kanalytics::kKAEvents, batch, deviceInfo).dump());
  }
  kanalytics::KAGlobalQueue::resetSharedQueue();
}
BENCHMARK(BM_BatchBodyOfFifty);

}  // namespace

BENCHMARK_MAIN();
