#pragma once

#include <chrono>
#include <string>

#include "deviceshell/ShellCommand.h"
#include "platform/ui/ActionResult.h"
#include "platform/ui/ScreenDriver.h"

namespace platform {
class ManualClock;
}

namespace deviceshell {
using namespace platform;

class ExpandedNotification;

// Carries out the shell's commands on the running app and the device around it, as the person
// holding the phone would, then runs what they set off on the main run loop. Main thread only.
class CommandRunner {
 public:
  // `notification` may be absent when the shell runs no notification extension.
  CommandRunner(ManualClock& clock, ExpandedNotification* notification);

  // Success, or why the command could not be carried out. `help` and `quit` do nothing here.
  ui::ActionResult run(const ShellCommand& command);

 private:
  ui::ActionResult dispatch(const ShellCommand& command);
  ui::ActionResult tap(const std::string& target);
  ui::ActionResult tapRow(const ShellCommand& command);
  ui::ActionResult push(const ShellCommand& command);
  ui::ActionResult scan(const ShellCommand& command);
  ui::ActionResult answerOwnerCheck(device::OwnerCheckAnswer answer);
  ui::ActionResult advanceClock(std::chrono::milliseconds by);
  ui::ActionResult wait(const ShellCommand& command);
  ui::ActionResult enterBackground();
  ui::ActionResult enterForeground();
  ui::ActionResult openURL(const URL& url);
  // Runs `action` on the app's screen, which a person can only touch while the app shows.
  template <class Action>
  ui::ActionResult onAppScreen(Action&& action);

  ManualClock& clock_;
  ExpandedNotification* notification_;
  ui::ScreenDriver driver_;
};

}  // namespace deviceshell
