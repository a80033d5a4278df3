#pragma once

#include <memory>

#include "search_ui/Views/FilterSearchBar.h"
#include "search_ui/Views/FilterVCViews/FilterVCTitleHeader.h"

namespace searchkit {

// The header of an expanded section with more options than fit at once: the title header with
// the option search field under it.
class FilterVCListViewTitleWithSearchBar : public FilterVCTitleHeader {
 public:
  static constexpr const char* kReuseIdentifier = "FilterVCListViewTitleWithSearchBar";
  static constexpr double kHeight = 150;

  FilterVCListViewTitleWithSearchBar();

  void awakeFromNib() override;

  std::shared_ptr<platform::ui::View> titleHeaderView;
  std::shared_ptr<FilterSearchBar> searchBar;
  std::shared_ptr<platform::ui::View> SearchBarView;
  std::shared_ptr<platform::ui::View> separatorLine3;

 protected:
  platform::ui::View& titleBar() override { return *titleHeaderView; }
};

}  // namespace searchkit
