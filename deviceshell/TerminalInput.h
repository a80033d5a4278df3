#pragma once

#include <optional>
#include <string>

#include "deviceshell/ShellInput.h"

namespace deviceshell {

// Lines a person types at the terminal on standard input, with a prompt, line editing and the
// session's history; a signal caught by the Interruption ends the line being typed. One at a time.
class TerminalInput : public ShellInput {
 public:
  TerminalInput();
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  std::optional<std::string> readLine() override;
};

}  // namespace deviceshell
