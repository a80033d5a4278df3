#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace deviceshell {

// A person's input as the shell's messages repeat it: control bytes written out ("\t", "\x1b"),
// so that none moves the terminal's cursor or rings it, and a long text cut after `limit` bytes
// with "...", so that a long paste does not flood the message.
class EchoedText {
 public:
  static constexpr std::size_t kLimit = 200;

  static std::string of(std::string_view text, std::size_t limit = kLimit);
};

}  // namespace deviceshell
