#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/ViewController.h"
#include "search_ui/SearchResults/ResultVCSearchBar.h"

namespace searchkit {

// The results screen, one tab per service of the user; it shows no results yet.
class SearchResultsViewController : public platform::ui::ViewController {
 public:
  static std::shared_ptr<SearchResultsViewController> vcInstanceFromStoryboard() {
    return std::make_shared<SearchResultsViewController>();
  }
  // The selected tab.
  std::int64_t currentIndex = 0;

  // Made on first use.
  const std::shared_ptr<ResultVCSearchBar>& searchBar() {
    if (!searchBar_) searchBar_ = std::make_shared<ResultVCSearchBar>();
    return searchBar_;
  }

 private:
  std::shared_ptr<ResultVCSearchBar> searchBar_;
};

}  // namespace searchkit
