/*
 * Walks a Markdown file line by line, gathering runs of lines indented by four spaces into blocks
 * that carry the last heading seen above them.
 */
#include "tests/support/ReadmeBlocks.h"

#include <fstream>
#include <string_view>

namespace testsupport {
namespace {

constexpr std::string_view kIndent = "    ";

}  // namespace

std::vector<ReadmeBlock> readmeBlocks(const std::filesystem::path& readme) {
  std::ifstream file(readme);
  std::vector<ReadmeBlock> blocks;
  std::string heading;
  bool inBlock = false;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(kIndent)) {
      if (!inBlock) blocks.push_back({heading, {}});
      blocks.back().lines.push_back(line.substr(kIndent.size()));
      inBlock = true;
      continue;
    }
    // An empty line ends a block too, so two runs parted by one become two blocks.
    inBlock = false;
    if (line.starts_with('#')) {
      const auto text = line.find_first_not_of("# ");
      heading = text == std::string::npos ? std::string() : line.substr(text);
    }
  }
  return blocks;
}

}  // namespace testsupport
