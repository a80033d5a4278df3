#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/ViewController.h"

namespace searchkit {

// The results screen, one tab per service of the user; it shows no results yet.
class SearchResultsViewController : public platform::ui::ViewController {
 public:
  static std::shared_ptr<SearchResultsViewController> vcInstanceFromStoryboard() {
    return std::make_shared<SearchResultsViewController>();
  }
  // The selected tab.
  std::int64_t currentIndex = 0;
};

}  // namespace searchkit
