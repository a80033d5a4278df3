#pragma once

#include <optional>
#include <string>

namespace searchkit {

// The host screen the framework belongs to while it is open: where it sits in the host's
// storyboards.
class AppViewControllerInfo {
 public:
  std::optional<std::string> storyBoardName = "Main";
  std::optional<std::string> viewControllerIdentifier;
};

}  // namespace searchkit
