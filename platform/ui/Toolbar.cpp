/*
 * Swaps a toolbar's items and keeps its subviews matched to their custom views.
 */
#include "platform/ui/Toolbar.h"

#include "platform/ui/BarButtonItem.h"

namespace platform::ui {

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
  for (const auto& item : items_) {
    // A custom view that has since moved to another parent is left there.
    if (item && item->customView() && item->customView()->superview().get() == this) {
      item->customView()->removeFromSuperview();
    }
  }
  items_ = std::move(items);
  for (const auto& item : items_) {
    if (item && item->customView()) addSubview(item->customView());
  }
}

}  // namespace platform::ui
