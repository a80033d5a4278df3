#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_ui/Callouts/CalloutVCData.h"
#include "search_ui/Callouts/TriboCalloutViewController.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"

namespace {

constexpr auto kLongestWait = std::chrono::minutes(5);
// Tall enough that every row is on screen, and so built and measured.
constexpr double kTableHeight = 1'000'000;

// A post's callout with `count` comments in, its loader asking nothing.
std::shared_ptr<searchkit::TriboCalloutViewController> postWith(int count, platform::ui::Window& window) {
  const auto loader = searchkit::CalloutVCData::make({0, 0}, nullptr, "salix", nullptr);
  loader->hasAttachment = false;
  for (int index = 0; index < count; ++index) {
    searchkit::TriboCommentData comment;
    comment.id = index;
    comment.kuid = 700000 + index;
    comment.name = "Commenter " + std::to_string(index);
    comment.time = std::to_string(index % 24) + "h";
    comment.content = "<p>Comment " + std::to_string(index) + ": " + std::string(40 + index % 7 * 30, 'w') +
                      " <a href=\"https://kelo.test/c/" + std::to_string(index) + "\">more</a></p>";
    loader->triboComments.push_back(comment);
  }
  auto screen = searchkit::TriboCalloutViewController::vcInstanceFromStoryboard();
  screen->calloutVCData = loader;
  auto navigation = platform::ui::NavigationController::withRootViewController(
      std::make_shared<platform::ui::ViewController>());
  window.setRootViewController(navigation);
  window.makeKeyAndVisible();
  navigation->pushViewController(screen, false);
  platform::RunLoop::main().drain();
  screen->tableView->setFrame({0, 0, 375, kTableHeight});
  screen->isResultLoaded = true;
  return screen;
}

// The comments of a post over the platform stand-in: from the reload that shows them until every
// comment row has its measured height. Each measurement asks the table for all its heights again,
// so the time per comment grows with the count.
void BM_TriboCommentRowsMeasured(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  platform::TemporaryDeviceDirectory device;
  searchkit::KeloSearchKit::reset();
  searchkit::KeloSearchKit::sharedInstance()->initialize(std::make_shared<searchkit::SearchKitConfig>(),
                                                         searchkit::SearchKitBuildType::unspecified);
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_shared<platform::ui::Window>();
    const auto screen = postWith(count, *window);
    state.ResumeTiming();
    screen->tableView->reloadData();
    const bool measured = platform::RunLoop::main().runUntil(
        [&] { return static_cast<int>(screen->commentcellHeight.size()) == count; }, kLongestWait);
    state.PauseTiming();
    if (!measured) state.SkipWithError("not every comment row was measured");
    window->setRootViewController(nullptr);
    platform::RunLoop::main().drain();
    state.ResumeTiming();
  }
  // Comments per second; its inverse is the time per comment.
  state.SetItemsProcessed(state.iterations() * count);
  searchkit::KeloSearchKit::reset();
}
BENCHMARK(BM_TriboCommentRowsMeasured)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
