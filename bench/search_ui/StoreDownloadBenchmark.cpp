/*
 * Times two ways in which downloaded data reaches the local store: pages of contacts handed to
 * WidgetDataDownloader, and a whole widget-data reply written by WidgetDataWriter. The input is
 * built or parsed before the timed loop. Both benchmarks start the work and then run the main loop
 * until a flag says it has ended, so work done on other queues counts in the time too.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "localkelo/search/SearchSeedData.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "search_client/Model/WidgetData/WidgetDataReplyParser.h"
#include "search_client/Model/WidgetData/WidgetDataResponse.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/WidgetData/WidgetDataDownloader.h"
#include "search_ui/WidgetData/WidgetDataWriter.h"

namespace {

constexpr std::int64_t kUser = 1001;
constexpr int kPageSize = 500;
// Two runs: the contacts cap ends each after 5,000.
constexpr int kRuns = 2;
constexpr int kPagesPerRun = 10;
constexpr auto kLongestWait = std::chrono::minutes(5);

// Ids run on from firstKUID: the first page holds 100000 to 100499 and the second starts at
// 100500, so no two pages share a contact and the duplicate check finds none between them.
nlohmann::json page(int firstKUID) {
  auto contacts = nlohmann::json::array();
  for (int index = 0; index < kPageSize; ++index) {
    const auto kuid = std::to_string(firstKUID + index);
    contacts.push_back({{"contact_kuid", kuid}, {"first_name", "Name" + kuid}, {"last_name", "Last"},
                        {"nick_name", "N"}, {"email_id", kuid + "@kelo.test"}, {"status", "1"}});
  }
  return {{"contacts", contacts}};
}

// 10,000 contacts in parsed pages of 500 through the page handler (filter, duplicate check,
// inserts), then the save chain into the store file.
void BM_ContactsPagesIntoTheStore(benchmark::State& state) {
  std::vector<nlohmann::json> pages;
  for (int index = 0; index < kRuns * kPagesPerRun; ++index) pages.push_back(page(100000 + index * kPageSize));
  for (auto _ : state) {
    // Each iteration gets a new device directory and a reset kit outside the timing, so contacts
    // stored by the iteration before do not turn this one's into duplicates.
    state.PauseTiming();
    platform::TemporaryDeviceDirectory device;
    searchkit::KeloSearchKit::reset();
    state.ResumeTiming();
    for (int run = 0; run < kRuns; ++run) {
      std::atomic<bool> ended = false;
      // Registered before the first page is handed over, because a completion posted earlier would
      // go unheard and the wait would run to its limit.
      const auto observation = platform::NotificationCenter::defaultCenter().addObserver(
          "contactsdownloadcomplete", nullptr, [&ended](const platform::Notification&) { ended = true; });
      const auto downloader = std::make_shared<searchkit::WidgetDataDownloader>();
      for (int index = 0; index < kPagesPerRun; ++index) {
        // The second run takes up where the first stopped: run 1, index 3 is page 13.
        downloader->handleContactsPage(kUser, pages[static_cast<std::size_t>(run * kPagesPerRun + index)], std::nullopt);
      }
      platform::RunLoop::main().runUntil([&ended] { return ended.load(); }, kLongestWait);
    }
  }
  state.SetItemsProcessed(state.iterations() * kRuns * kPagesPerRun * kPageSize);
}
BENCHMARK(BM_ContactsPagesIntoTheStore)->Unit(benchmark::kMillisecond)->Iterations(3);

// One widget-data reply with every block: the wipe, then each block through its child context into
// the 23 tables.
void BM_WidgetReplyIntoTheTables(benchmark::State& state) {
  platform::TemporaryDeviceDirectory device;
  searchkit::KeloSearchKit::reset();
  const searchclient::WidgetDataReplyParser parser(
      {localkelo::SearchSeedData::services(), {"1", "2", "3", "4"}});
  const auto reply = parser.widgetDataFrom(nlohmann::json::parse(localkelo::SearchSeedData::widgetData(10)));
  const auto kit = searchkit::KeloSearchKit::sharedInstance();
  const auto stack = kit->coreDataStack();
  for (auto _ : state) {
    std::atomic<bool> written = false;
    // Wipe and write share one queued block, in that order, and the flag is set last. The block
    // captures locals by reference, so the iteration has to wait for it below.
    stack->enqueueWrite([&] {
      kit->deleteAllWidgetDataTables();
      searchkit::WidgetDataWriter::write(*reply, *stack);
      written = true;
    });
    platform::RunLoop::main().runUntil([&written] { return written.load(); }, kLongestWait);
  }
}
BENCHMARK(BM_WidgetReplyIntoTheTables)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
