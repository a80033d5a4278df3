#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class BarButtonItem;
class SearchController;
class View;

enum class LargeTitleDisplayMode { automatic, always, never };

// What a screen shows in the navigation bar while it is on top of a navigation stack.
class NavigationItem {
 public:
  using Items = std::vector<std::shared_ptr<BarButtonItem>>;

  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  const std::shared_ptr<View>& titleView() const { return titleView_; }
  void setTitleView(std::shared_ptr<View> view) { titleView_ = std::move(view); }

  const Items& leftBarButtonItems() const { return left_; }
  void setLeftBarButtonItems(Items items) { left_ = std::move(items); }
  // Replaces the left items with this one, or with none.
  void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
  // Whether the left items stand beside the back button rather than in its place.
  bool leftItemsSupplementBackButton() const { return leftItemsSupplementBackButton_; }
  void setLeftItemsSupplementBackButton(bool supplement) { leftItemsSupplementBackButton_ = supplement; }
  const Items& rightBarButtonItems() const { return right_; }
  void setRightBarButtonItems(Items items) { right_ = std::move(items); }
  void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);

  // The back button shown by the screen pushed over this one.
  const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return backItem_; }
  void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) { backItem_ = std::move(item); }
  const std::optional<std::string>& backButtonTitle() const { return backButtonTitle_; }
  void setBackButtonTitle(std::optional<std::string> title) { backButtonTitle_ = std::move(title); }
  bool hidesBackButton() const { return hidesBackButton_; }
  void setHidesBackButton(bool hides) { hidesBackButton_ = hides; }
  // Its bar stands under the navigation bar while the screen is on top, the screen's view below it.
  const std::shared_ptr<SearchController>& searchController() const { return searchController_; }
  void setSearchController(std::shared_ptr<SearchController> controller) {
    searchController_ = std::move(controller);
  }
  LargeTitleDisplayMode largeTitleDisplayMode() const { return largeTitleDisplayMode_; }
  void setLargeTitleDisplayMode(LargeTitleDisplayMode mode) { largeTitleDisplayMode_ = mode; }

 private:
  std::optional<std::string> title_;
  std::shared_ptr<View> titleView_;
  Items left_;
  Items right_;
  std::shared_ptr<BarButtonItem> backItem_;
  std::optional<std::string> backButtonTitle_;
  bool hidesBackButton_ = false;
  bool leftItemsSupplementBackButton_ = false;
  LargeTitleDisplayMode largeTitleDisplayMode_ = LargeTitleDisplayMode::automatic;
  std::shared_ptr<SearchController> searchController_;
};

}  // namespace platform::ui
