#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/RunLoop.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/UserContacts.h"
#include "search_ui/KeloSearchKit.h"

namespace {

constexpr std::int64_t kUser = 1001;
constexpr auto kLongestWait = std::chrono::minutes(5);

// 5,000, 10,000 and 20,000 contacts, timed by the clock since the work runs on the store's queues.
void growingBatches(benchmark::internal::Benchmark* batches) {
  batches->Arg(5000)->Arg(10000)->Arg(20000)->Complexity(benchmark::oN)->UseRealTime();
  batches->Unit(benchmark::kMillisecond)->Iterations(3);
}

void insertContacts(int contacts, platform::objectstore::ManagedObjectContext& context) {
  context.performAndWait([&] {
    for (int index = 0; index < contacts; ++index) {
      const auto id = std::to_string(100000 + index);
      searchkit::UserContacts::make(100000 + index, id + "@kelo.test", "Name" + id, "Last", "N", contacts - index,
                                    kUser, context);
    }
  });
}

// The inserts alone, into the private context, without the save: the context's own bookkeeping.
void BM_ContactInsertsIntoAContext(benchmark::State& state) {
  const auto contacts = static_cast<int>(state.range(0));
  platform::TemporaryDeviceDirectory device;
  searchkit::KeloSearchKit::reset();
  const auto stack = searchkit::KeloSearchKit::sharedInstance()->coreDataStack();
  for (auto _ : state) {
    state.PauseTiming();
    auto context = stack->generatePrivateContext();
    state.ResumeTiming();
    insertContacts(contacts, *context);
    state.PauseTiming();
    context.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * contacts);
  state.SetComplexityN(contacts);
}
BENCHMARK(BM_ContactInsertsIntoAContext)->Apply(growingBatches);

// A batch of new contacts as the contacts download writes them: inserted into a private child
// context off the main queue, then saved through the main context into the store file. Time per
// contact should stay flat as the batch grows.
void BM_ContactInsertsIntoTheStore(benchmark::State& state) {
  const auto contacts = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    platform::TemporaryDeviceDirectory device;
    searchkit::KeloSearchKit::reset();
    const auto stack = searchkit::KeloSearchKit::sharedInstance()->coreDataStack();
    state.ResumeTiming();
    std::atomic<bool> saved = false;
    stack->enqueueWrite([&] {
      const auto context = stack->generatePrivateContext();
      insertContacts(contacts, *context);
      stack->saveConcurrentContextAndWait(context);
      saved = true;
    });
    platform::RunLoop::main().runUntil([&saved] { return saved.load(); }, kLongestWait);
  }
  state.SetItemsProcessed(state.iterations() * contacts);
  state.SetComplexityN(contacts);
}
BENCHMARK(BM_ContactInsertsIntoTheStore)->Apply(growingBatches);

}  // namespace

BENCHMARK_MAIN();
