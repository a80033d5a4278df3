#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/AppDelegate.h"
#include "deviceshell/AppLauncher.h"
#include "deviceshell/MainLoopPump.h"
#include "deviceshell/ShellDevice.h"
#include "deviceshell/ShellServers.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/ui/Window.h"

namespace {

// What the system does from the tap on the icon to the first screen: the delegate, the window
// with the main storyboard's first screen, did-finish-launching and what it queued on the main
// run loop. Named, so that a profiler can collect this part alone.
[[gnu::noinline]] std::shared_ptr<platform::ui::Window> launchToFirstScreen() {
  const auto delegate = std::make_shared<keyvant::AppDelegate>();
  const deviceshell::InstalledApp app{
      delegate, "Main",
      [delegate](const std::shared_ptr<platform::ui::Window>& window) { delegate->setWindow(window); }};
  auto window = deviceshell::AppLauncher::launch(app, nlohmann::json::object());
  return deviceshell::MainLoopPump::settle() ? window : nullptr;
}

// The wall and CPU time of one launch, in seconds; negative when it did not run.
struct LaunchTimes {
  double wall = -1;
  double cpu = -1;
};

double processCPUSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// In the child: the local servers and a fresh device as the shell makes them, then the launch,
// timed alone.
LaunchTimes timedLaunchInThisProcess() {
  std::string error;
  const auto device = deviceshell::ShellDevice::open(std::nullopt, error);
  const auto servers =
      device ? deviceshell::ShellServers::connect({}, platform::DeviceDirectory::root(), error) : nullptr;
  if (!servers) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return {};
  }
  const auto started = std::chrono::steady_clock::now();
  const double cpuAtStart = processCPUSeconds();
  const auto window = launchToFirstScreen();
  if (!window) return {};
  benchmark::DoNotOptimize(window.get());
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
          processCPUSeconds() - cpuAtStart};
}

// A cold start happens once a process, so each one runs in a fresh child process: nothing the
// previous launch loaded or cached is warm.
LaunchTimes timedLaunchInChild() {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const LaunchTimes times = timedLaunchInThisProcess();
    const bool written = ::write(fds[1], &times, sizeof times) == sizeof times;
    ::_exit(written ? 0 : 1);
  }
  ::close(fds[1]);
  LaunchTimes times;
  if (child < 0 || ::read(fds[0], &times, sizeof times) != sizeof times) times = {};
  ::close(fds[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return times;
}

// Time is the launch's wall time; the "cpu_ms" counter is the CPU time the launch took, which a
// loaded machine does not stretch.
void BM_AppColdStartToFirstScreen(benchmark::State& state) {
  double cpuSeconds = 0;
  for (auto _ : state) {
    const LaunchTimes times = timedLaunchInChild();
    if (times.wall < 0) {
      state.SkipWithError("the launch did not run");
      break;
    }
    state.SetIterationTime(times.wall);
    cpuSeconds += times.cpu;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AppColdStartToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
