#include "search_ui/SearchResultsTabLayout/TabBarCollectionView.h"

namespace searchkit {
namespace {

constexpr double kLineIndicatorHeight = 3;
constexpr double kFillIndicatorInset = 14;

}  // namespace

const std::shared_ptr<platform::ui::View>& TabBarCollectionView::selectedBar() {
  if (!selectedBar_) selectedBar_ = std::make_shared<platform::ui::View>();
  return selectedBar_;
}

double TabBarCollectionView::selectedBarHeight() {
  if (!selectedBarHeight_) {
    selectedBarHeight_ = selectedBarVerticalAlignment == SelectedBarVerticalAlignment::fill
                             ? frame().size.height - kFillIndicatorInset
                             : kLineIndicatorHeight;
  }
  return *selectedBarHeight_;
}

}  // namespace searchkit
