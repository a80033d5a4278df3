#pragma once

#include <string>

#include "deviceshell/ShellInput.h"

namespace deviceshell {

// Lines from a pipe or a file descriptor that may keep the reader waiting (standard input that is
// no terminal); a signal caught by the Interruption ends the wait.
class DescriptorInput : public ShellInput {
 public:
  explicit DescriptorInput(int descriptor) : descriptor_(descriptor) {}

  std::optional<std::string> readLine() override;
  // A pipe or a file is a script; a terminal is a person typing (the screens piped elsewhere).
  bool isScript() const override;

 private:
  int descriptor_;
  // Read but not yet handed out.
  std::string pending_;
  bool ended_ = false;
};

}  // namespace deviceshell
