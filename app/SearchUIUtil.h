#pragma once

#include <memory>

namespace platform::ui {
class ViewController;
}

namespace keyvant {

// The search button of a main screen and the opening of the search over that screen. Main queue
// only. The screen owns the util; the util knows the screen weakly.
class SearchUIUtil : public std::enable_shared_from_this<SearchUIUtil> {
 public:
  explicit SearchUIUtil(const std::shared_ptr<platform::ui::ViewController>& controller)
      : viewController_(controller) {}

  std::shared_ptr<platform::ui::ViewController> viewController() const { return viewController_.lock(); }
  void setViewController(const std::shared_ptr<platform::ui::ViewController>& controller) {
    viewController_ = controller;
  }

  // Shows the screen's tab bar again, after the search hid it.
  void recoverNavBar();
  // Records the search-icon event and pushes the search on the screen's navigation stack.
  void showSearchScreen();
  // Queued: the search button becomes the screen's right navigation-bar item.
  void addSearchButton();

 private:
  std::weak_ptr<platform::ui::ViewController> viewController_;
};

}  // namespace keyvant
