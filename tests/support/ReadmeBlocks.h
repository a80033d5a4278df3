#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// An indented block of the README, as a reader copies it: its lines without the indent, and the
// heading it stands under.
struct ReadmeBlock {
  std::string heading;
  std::vector<std::string> lines;
};

// The indented blocks of a Markdown file, in order; none when it cannot be read.
std::vector<ReadmeBlock> readmeBlocks(const std::filesystem::path& readme);

}  // namespace testsupport
