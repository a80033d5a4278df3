// Lines of the device shell, as a person types them or a script holds them.
#include <cmath>
#include <cstdlib>
#include <string>

#include "deviceshell/ShellCommand.h"
#include "fuzz/FuzzInput.h"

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
  return 0;
}
