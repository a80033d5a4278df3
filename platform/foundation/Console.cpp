#include "platform/foundation/Console.h"

#include <iostream>
#include <utility>

#include "platform/foundation/Guarded.h"

namespace platform {
namespace {

// Lines are written under the lock so that lines from several threads never interleave.
Guarded<Console::Sink>& consoleSink() {
  static Guarded<Console::Sink> sink;
  return sink;
}

}  // namespace

void Console::log(std::string_view line) {
  consoleSink().with([line](const Sink& sink) {
    if (sink) {
      sink(line);
    } else {
      std::cerr << line << '\n';
    }
  });
}

void Console::setSink(Sink sink) { consoleSink().set(std::move(sink)); }

}  // namespace platform
