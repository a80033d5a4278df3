/*
 * Pairs a search bar with a results updater and drives both from one active flag. make links the
 * new controller and its bar to each other; setActive changes the flag, then the bar, then reports
 * through update.
 */
#include "platform/ui/SearchController.h"

#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchResultsUpdating.h"
#include "platform/ui/TextField.h"

namespace platform::ui {

std::shared_ptr<SearchController> SearchController::make(
    std::shared_ptr<ViewController> searchResultsController) {
  std::shared_ptr<SearchController> controller(new SearchController());
  controller->resultsController_ = std::move(searchResultsController);
  controller->searchBar_ = SearchBar::make();
  controller->searchBar_->controller_ = controller;
  return controller;
}

void SearchController::setActive(bool active) {
  if (active == active_) return;
  // Stored before the bar and the updater are touched, so an updater asking isActive sees the new
  // state.
  active_ = active;
  const auto& bar = *searchBar_;
  if (!active) {
    bar.searchTextField()->resignFirstResponder();
    bar.searchTextField()->setText({});
  }
  searchBar_->setShowsScopeBar(active && !bar.scopeButtonTitles().empty());
  searchBar_->setShowsCancelButton(active);
  update();
}

void SearchController::update() {
  if (const auto updater = searchResultsUpdater()) updater->updateSearchResults(*this);
}

}  // namespace platform::ui
