/*
 * Times one keystroke in the recent-search manager over a store of 10,000 entries: setting the
 * bar's scope and text, filtering, reloading and laying out the rows. The filled store and the
 * open screen are built once, on the first call to manager(), and both cases share them. Each
 * keystroke sets scope and text anew, so neither case relies on what the other left in the bar.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/RunLoop.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Settings/SearchHistoryViewController.h"

namespace {

constexpr std::int64_t kUser = 1001;
constexpr int kEntries = 10000;
constexpr int kAccounts = 3;
// An entry every 25 minutes back from now: 10,000 of them reach about six months back.
constexpr std::int64_t kSpacing = 25 * 60 * 1000;

class BenchAdapter final : public searchkit::KOSAuthAdapter {
 public:
  searchkit::KOSCurrentUser getCurrentUser() override {
    return searchkit::KOSCurrentUser(std::to_string(kUser), "asha@kelo.test", "Asha Rao", std::nullopt);
  }
};

// A saved store of 10,000 recent searches of three accounts, and the recent-search manager open
// on it in a window.
struct OpenManager {
  // The rows are saved before the screen is made, and the main loop is drained at the end, so that
  // work queued by opening the screen is not left to the first timed keystroke.
  OpenManager() {
    searchkit::KeloSearchKit::reset();
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<BenchAdapter>());
    const auto kit = searchkit::KeloSearchKit::sharedInstance();
    kit->initialize(config, searchkit::SearchKitBuildType::unspecified);
    auto& context = *kit->coreDataStack()->context();
    const auto now = platform::Clock::current()->nowMilliseconds();
    const char* words[] = {"quarterly report", "budget review", "team lunch", "Résumé draft", "travel plans"};
    for (int index = 0; index < kEntries; ++index) {
      // Accounts take turns by index: entry 0 goes to 1001, entry 1 to 1002, entry 2 to 1003 and
      // entry 3 to 1001 again. The signed-in user therefore owns 3,334 of the 10,000 entries, and
      // the filter has other accounts' rows to leave out.
      searchkit::SearchHistory::make(-1, std::nullopt, 0,
                                     std::string(words[index % 5]) + " " + std::to_string(index), "all",
                                     now - index * kSpacing, kUser + index % kAccounts, context);
    }
    context.save();
    screen = searchkit::SearchHistoryViewController::vcInstanceFromStoryboard();
    window->setRootViewController(platform::ui::NavigationController::withRootViewController(screen));
    window->makeKeyAndVisible();
    platform::RunLoop::main().drain();
  }
  // One keystroke: the filtering with the bar's scope and text, its reload and the rows drawn.
  void keystroke(int scope, const std::string& text) {
    const auto& bar = screen->searchController()->searchBar();
    bar->setSelectedScopeButtonIndex(scope);
    bar->setText(text);
    screen->updateSearchResults(*screen->searchController());
    platform::RunLoop::main().drain();
    screen->tableView()->layoutIfNeeded();
  }

  // Declared first, so it exists before the constructor body touches the kit and is destroyed
  // after the window and the screen.
  platform::TemporaryDeviceDirectory device;
  std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>();
  std::shared_ptr<searchkit::SearchHistoryViewController> screen;
};

OpenManager& manager() {
  static OpenManager open;
  return open;
}

void BM_HistoryKeystroke(benchmark::State& state, int scope, const std::string& text) {
  // Fetched before the loop, which keeps the building of the store out of the timing.
  auto& open = manager();
  for (auto _ : state) {
    open.keystroke(scope, text);
    benchmark::DoNotOptimize(open.screen->tableView()->numberOfRows(0));
  }
}
BENCHMARK_CAPTURE(BM_HistoryKeystroke, AllNoText, 0, std::string())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HistoryKeystroke, ThisMonthThreeLetters, 3, std::string("rés"))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
