#include "search_ui/SearchResultsTabLayout/TableViewController.h"

#include "search_ui/Views/QuickActions/LongPressedTableView.h"
#include "search_ui/Views/ShimmerAnimation/KSShimmerAnimation.h"

namespace searchkit {

namespace ui = platform::ui;

TableViewController::TableViewController(ui::TableViewStyle style, IndicatorInfo itemInfo)
    : KSTableViewController(style),
      itemInfo(std::move(itemInfo)),
      hiddenView(std::make_shared<ui::View>()),
      longPressedSearchResultCell(std::make_shared<ui::TableViewCell>()) {}

TableViewController::~TableViewController() = default;

const std::shared_ptr<KSShimmerAnimation>& TableViewController::shimmerAnimation() {
  if (!shimmerAnimation_) shimmerAnimation_ = std::make_shared<KSShimmerAnimation>();
  return shimmerAnimation_;
}

std::string TableViewController::tabService() const { return itemInfo.serviceName.value_or(std::string()); }

void TableViewController::viewDidLoad() { KSTableViewController::viewDidLoad(); }
void TableViewController::viewDidAppear(bool animated) { KSTableViewController::viewDidAppear(animated); }
void TableViewController::viewWillDisappear(bool animated) { KSTableViewController::viewWillDisappear(animated); }
void TableViewController::viewWillTransition(ui::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
  KSTableViewController::viewWillTransition(size, coordinator);
}
void TableViewController::setupTableView() {}
void TableViewController::setupLongPressAction() {}
void TableViewController::setupRefreshControl() {}
void TableViewController::handleLongPress(ui::GestureRecognizer&) {}
void TableViewController::dismissQuickActionModalView() {}

}  // namespace searchkit
