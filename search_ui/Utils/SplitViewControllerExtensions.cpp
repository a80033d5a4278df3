/*
 * Fixes a split screen's primary column at a share of the width.
 */
#include "search_ui/Utils/SplitViewControllerExtensions.h"

#include "platform/ui/View.h"

namespace searchkit {

void changeSplitScreenRatio(platform::ui::SplitViewController& splitViewController, double primaryRatio) {
  if (!(primaryRatio >= 0 && primaryRatio <= 1)) return;
  const auto view = splitViewController.view();
  const double width = view->bounds().width() * primaryRatio - 1;
  // Equal minimum and maximum leave the column one possible width: 1000 points at 0.4 give 399.
  splitViewController.setMinimumPrimaryColumnWidth(width);
  splitViewController.setMaximumPrimaryColumnWidth(width);
  view->setNeedsLayout();
  view->layoutIfNeeded();
}

}  // namespace searchkit
