/*
 * Swaps all the bar items on one side for a single item, or leaves that side empty when given
 * null.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/BarButtonItem.h"

namespace platform::ui {

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
  left_.clear();
  if (item) left_.push_back(std::move(item));
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
  right_.clear();
  if (item) right_.push_back(std::move(item));
}

}  // namespace platform::ui
