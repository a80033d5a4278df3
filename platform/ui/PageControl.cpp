/*
 * Clamps the current page to the page count whenever either one is set; with no pages it rests at
 * 0.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

namespace platform::ui {

void PageControl::setNumberOfPages(int pages) {
  numberOfPages_ = std::max(pages, 0);
  // Clamps again: cutting 5 pages to 3 moves page 4 to 2.
  setCurrentPage(currentPage_);
}

void PageControl::setCurrentPage(int page) {
  currentPage_ = std::clamp(page, 0, std::max(numberOfPages_ - 1, 0));
}

void PageControl::handleTap() {
  if (currentPage_ + 1 >= numberOfPages_) return;
  setCurrentPage(currentPage_ + 1);
  sendActions(ControlEvent::valueChanged);
}

}  // namespace platform::ui
