#pragma once

namespace deviceshell {

// Ctrl-C (SIGINT), SIGTERM and SIGHUP while it lives: the handler only notes the signal and wakes a reader
// waiting for input, so that the shell ends from its main thread the way `quit` ends it. One at a
// time; the handlers it replaced come back when it goes.
class Interruption {
 public:
  Interruption();
  ~Interruption();
  Interruption(const Interruption&) = delete;
  Interruption& operator=(const Interruption&) = delete;

  // The signal that came; 0 while none has.
  static int signal();

  // Waits until `descriptor` has input (or its end) or a signal comes. False for a signal.
  static bool waitForInput(int descriptor);
};

}  // namespace deviceshell
