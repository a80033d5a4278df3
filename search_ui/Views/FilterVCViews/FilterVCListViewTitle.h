#pragma once

#include <memory>

#include "search_ui/Views/FilterVCViews/FilterVCTitleHeader.h"

namespace searchkit {

// The header of a list or date section, collapsed or with few options.
class FilterVCListViewTitle : public FilterVCTitleHeader {
 public:
  static constexpr const char* kReuseIdentifier = "FilterVCListViewTitle";
  static constexpr double kHeight = 100;

  FilterVCListViewTitle();

  std::shared_ptr<platform::ui::View> titleHeaderVIew;

 protected:
  platform::ui::View& titleBar() override { return *titleHeaderVIew; }
};

}  // namespace searchkit
