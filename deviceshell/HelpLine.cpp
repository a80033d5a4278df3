#include "deviceshell/HelpLine.h"

#include <algorithm>

namespace deviceshell {
namespace {

// Wide enough for every synopsis but the longest option's.
constexpr std::size_t kSynopsisWidth = 33;

}  // namespace

std::string helpLine(std::string_view synopsis, std::string_view meaning) {
  std::string line = "  " + std::string(synopsis);
  line.resize(std::max(line.size() + 2, kSynopsisWidth), ' ');
  return line + std::string(meaning) + "\n";
}

}  // namespace deviceshell
