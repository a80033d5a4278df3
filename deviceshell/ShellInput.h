#pragma once

#include <optional>
#include <string>

namespace deviceshell {

// Where the shell's command lines come from.
class ShellInput {
 public:
  virtual ~ShellInput() = default;

  // The next line, without its end; absent at the end of the input or once the shell is
  // interrupted.
  virtual std::optional<std::string> readLine() = 0;
  // Whether the lines are a script rather than a person's typing (commands piped in): the first
  // failing step ends them, as a script's does.
  virtual bool isScript() const { return false; }
};

}  // namespace deviceshell
