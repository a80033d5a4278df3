// Lines of the device shell, as a person types them or a script holds them: parsed, then run on a
// phone of their own, with no app and no servers, put back as it was afterwards.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "deviceshell/CommandRunner.h"
#include "deviceshell/ShellCommand.h"
#include "deviceshell/ShellDevice.h"
#include "fuzz/FuzzInput.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Environment.h"

namespace {

void runOnAFreshPhone(const deviceshell::ShellCommand& command) {
  // A picture file may be any path, a pipe among them, that would keep the run waiting for input.
  if (command.kind == deviceshell::ShellCommand::Kind::scan && command.fromImageFile) return;
  std::string error;
  {
    const auto phone = deviceshell::ShellDevice::open(std::nullopt, error);
    if (!phone) std::abort();
    // No server runs: a request the command makes fails at once instead of leaving the machine.
    platform::net::Reachability::setRoute(platform::net::Reachability::Status::notReachable);
    deviceshell::CommandRunner runner(phone->clock(), nullptr);
    runner.run(command);
  }
  platform::ui::Environment::reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto line = keyvantfuzz::textOf(data, size);
  std::string error;
  const auto command = deviceshell::ShellCommand::parse(line, error);
  // Either a command or why not, never both or neither.
  if (command.has_value() == !error.empty()) std::abort();
  if (!command) return 0;
  if (command->kind == deviceshell::ShellCommand::Kind::drag) {
    if (command->points.size() < 2 || command->points.size() > 100 || command->argument.empty()) std::abort();
    for (const auto& point : command->points) {
      if (!std::isfinite(point.x) || !std::isfinite(point.y) || std::fabs(point.x) > 1e5 ||
          std::fabs(point.y) > 1e5)
        std::abort();
    }
  } else if (!command->points.empty()) {
    std::abort();
  }
  if (command->duration && command->duration->count() <= 0) std::abort();
  // A move names its row by place or text, and always where it goes.
  if (command->kind == deviceshell::ShellCommand::Kind::move &&
      (!command->destination || command->row.has_value() == !command->text.empty()))
    std::abort();
  runOnAFreshPhone(*command);
  return 0;
}
