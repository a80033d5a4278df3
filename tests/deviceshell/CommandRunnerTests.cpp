#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "deviceshell/CommandRunner.h"
#include "deviceshell/ShellCommand.h"
#include "platform/foundation/ActivityTracker.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Environment.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/PlatformFixture.h"

using namespace std::chrono_literals;
using deviceshell::ShellCommand;
using platform::DispatchQueue;

namespace {

class CommandRunnerSettle : public testsupport::PlatformFixture {
 protected:
  platform::ui::ActionResult run(const std::string& line) {
    std::string error;
    const auto command = ShellCommand::parse(line, error);
    EXPECT_TRUE(command) << error;
    return command ? runner.run(*command) : platform::ui::ActionResult::failure(error);
  }

  deviceshell::CommandRunner runner{*clock, nullptr};
};

// Work as a command sets it off, ending with a step on the main thread.
struct SetOff {
  const char* name;
  const char* line;
  std::function<void(std::function<void()> arrive)> start;
};

std::ostream& operator<<(std::ostream& stream, const SetOff& each) { return stream << each.name; }

void onMain(std::function<void()> step) { DispatchQueue::main()->async(std::move(step)); }

class CommandRunnerSetOff : public CommandRunnerSettle, public testing::WithParamInterface<SetOff> {};

TEST_P(CommandRunnerSetOff, ReturnsOnceTheWorkHasEndedOnEveryThread) {
  bool arrived = false;
  GetParam().start([&arrived] { arrived = true; });

  const auto result = run(GetParam().line);
  EXPECT_TRUE(result) << result.failureReason();
  EXPECT_TRUE(arrived) << "the screen printed next would not show the end of the work";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandRunnerSetOff,
    testing::Values(SetOff{"ScreenAfterAChainOfQueues", "screen",
                           [](auto arrive) {
                             DispatchQueue::global()->async([arrive] {
                               // A round trip through the main queue before the last hop, as a reply handled
                               // in steps does.
                               DispatchQueue::main()->sync([] {});
                               auto serial = DispatchQueue::makeSerial("test.shell.settle");
                               serial->async([serial, arrive] { onMain(arrive); });
                             });
                           }},
                    SetOff{"WaitForAnAnswerFromAnotherThread", "wait",
                           [](auto arrive) { DispatchQueue::global()->async([arrive] { onMain(arrive); }); }},
                    SetOff{"ClockReachingATimer", "clock +1",
                           [](auto arrive) { DispatchQueue::main()->asyncAfter(1s, arrive); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandRunnerSettle, WaitFailsWhenTheAppIsStillBusyAtItsLimit) {
  auto busy = platform::ActivityTracker::shared().begin();
  const auto result = run("wait 0.05");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.failureReason(), "the app was still busy after 50 ms");

  busy.end();
  EXPECT_TRUE(run("wait"));
}

struct AlignCase {
  std::int64_t startMilliseconds;
  std::int64_t expectedMilliseconds;
};

// Codes change on whole multiples of their period, so a script counts seconds from one.
TEST_F(CommandRunnerSettle, ClockNextMovesOnToTheNextWholeMultiple) {
  const AlignCase cases[] = {{1'700'000'010'000, 1'700'000'010'000},
                             {1'700'000'010'001, 1'700'000'040'000},
                             {1'700'000'039'999, 1'700'000'040'000},
                             {1'700'000'025'500, 1'700'000'040'000}};
  for (const auto& [start, expected] : cases) {
    clock->setMilliseconds(start);
    EXPECT_TRUE(run("clock next 30"));
    EXPECT_EQ(clock->nowMilliseconds(), expected) << start;
  }
}

TEST_F(CommandRunnerSettle, PullToRefreshPullsTheShownListThatRefreshes) {
  platform::ui::Environment::reset();
  auto screen = std::make_shared<platform::ui::ViewController>();
  auto window = std::make_shared<platform::ui::Window>();
  window->setRootViewController(screen);
  window->makeKeyAndVisible();
  const auto result = run("pull-to-refresh");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.failureReason(), "no list on the screen refreshes when pulled");

  std::vector<std::string> pulled;
  for (const bool hidden : {true, false}) {
    auto list = std::make_shared<platform::ui::ScrollView>();
    list->setHidden(hidden);
    auto control = std::make_shared<platform::ui::RefreshControl>();
    control->addAction([&pulled, hidden](platform::ui::Control&) { pulled.push_back(hidden ? "hidden" : "shown"); },
                       platform::ui::ControlEvent::valueChanged);
    list->setRefreshControl(control);
    auto holder = std::make_shared<platform::ui::View>();
    holder->addSubview(list);
    screen->view()->addSubview(holder);
  }
  EXPECT_TRUE(run("pull-to-refresh"));
  EXPECT_EQ(pulled, std::vector<std::string>{"shown"});
  platform::ui::Environment::reset();
}

}  // namespace
