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
};

}  // namespace deviceshell
