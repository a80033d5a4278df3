#pragma once

#include <string>
#include <string_view>

namespace deviceshell {

// One line of the shell's help: "  SYNOPSIS   MEANING", the meanings of all lines lined up.
std::string helpLine(std::string_view synopsis, std::string_view meaning);

}  // namespace deviceshell
