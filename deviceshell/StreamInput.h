#pragma once

#include <iosfwd>

#include "deviceshell/ShellInput.h"

namespace deviceshell {

// Lines from a stream that never keeps the reader waiting: a script file, or text in a test.
class StreamInput : public ShellInput {
 public:
  explicit StreamInput(std::istream& stream) : stream_(stream) {}

  std::optional<std::string> readLine() override;

 private:
  std::istream& stream_;
};

}  // namespace deviceshell
