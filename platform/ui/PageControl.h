#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"

namespace platform::ui {

// Dots for the pages of a paged view; the current page always lies among the pages.
class PageControl : public Control {
 public:
  using Control::Control;

  int numberOfPages() const { return numberOfPages_; }
  void setNumberOfPages(int pages);
  int currentPage() const { return currentPage_; }
  void setCurrentPage(int page);
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool hides) { hidesForSinglePage_ = hides; }
  const std::optional<Color>& pageIndicatorTintColor() const { return pageIndicatorTintColor_; }
  void setPageIndicatorTintColor(std::optional<Color> color) { pageIndicatorTintColor_ = std::move(color); }
  const std::optional<Color>& currentPageIndicatorTintColor() const { return currentPageIndicatorTintColor_; }
  void setCurrentPageIndicatorTintColor(std::optional<Color> color) {
    currentPageIndicatorTintColor_ = std::move(color);
  }

  // A tap moves to the next page, if there is one, and sends value-changed.
  void handleTap() override;

 private:
  int numberOfPages_ = 0;
  int currentPage_ = 0;
  bool hidesForSinglePage_ = false;
  std::optional<Color> pageIndicatorTintColor_;
  std::optional<Color> currentPageIndicatorTintColor_;
};

}  // namespace platform::ui
