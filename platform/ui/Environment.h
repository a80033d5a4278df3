#pragma once

namespace platform::ui {

// The UI framework's process-wide state as one unit.
class Environment {
 public:
  // Restores every UI singleton (application, asset catalogue, registries, logs, pasteboard),
  // so that one test cannot reach into the next.
  static void reset();
};

}  // namespace platform::ui
