#include "platform/foundation/Console.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace platform {
namespace {

struct ConsoleState {
  std::mutex mutex;
  Console::Sink sink;
};

ConsoleState& consoleState() {
  static ConsoleState state;
  return state;
}

}  // namespace

void Console::log(std::string_view line) {
  auto& state = consoleState();
  std::lock_guard lock(state.mutex);
  if (state.sink) {
    state.sink(line);
  } else {
    std::cerr << line << '\n';
  }
}

void Console::setSink(Sink sink) {
  auto& state = consoleState();
  std::lock_guard lock(state.mutex);
  state.sink = std::move(sink);
}

}  // namespace platform
