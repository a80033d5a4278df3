#pragma once

#include <memory>

namespace platform::ui {

class SearchBar;
class SearchResultsUpdating;
class ViewController;

// Runs a search from its bar: active while a person searches (the bar then shows its scope row
// and cancel button), telling its results updater of every change. The screen that holds it shows
// the results itself when it has no separate results screen. Main thread only.
class SearchController : public std::enable_shared_from_this<SearchController> {
 public:
  static std::shared_ptr<SearchController> make(
      std::shared_ptr<ViewController> searchResultsController = nullptr);

  const std::shared_ptr<SearchBar>& searchBar() const { return searchBar_; }
  const std::shared_ptr<ViewController>& searchResultsController() const { return resultsController_; }
  std::shared_ptr<SearchResultsUpdating> searchResultsUpdater() const { return updater_.lock(); }
  void setSearchResultsUpdater(std::weak_ptr<SearchResultsUpdating> updater) {
    updater_ = std::move(updater);
  }

  bool isActive() const { return active_; }
  // Becoming active shows the bar's scope row and cancel button; becoming inactive ends the
  // editing, empties the bar and hides them. Either way the updater hears of it.
  void setActive(bool active);

  // Recorded only: the stand-in neither hides the bar nor dims the screen.
  bool hidesNavigationBarDuringPresentation() const { return hidesNavigationBar_; }
  void setHidesNavigationBarDuringPresentation(bool hides) { hidesNavigationBar_ = hides; }
  bool obscuresBackgroundDuringPresentation() const { return obscuresBackground_; }
  void setObscuresBackgroundDuringPresentation(bool obscures) { obscuresBackground_ = obscures; }

 private:
  friend class SearchBar;

  SearchController() = default;
  void update();

  std::shared_ptr<SearchBar> searchBar_;
  std::shared_ptr<ViewController> resultsController_;
  std::weak_ptr<SearchResultsUpdating> updater_;
  bool active_ = false;
  bool hidesNavigationBar_ = true;
  bool obscuresBackground_ = true;
};

}  // namespace platform::ui
