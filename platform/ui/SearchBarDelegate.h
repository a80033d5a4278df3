#pragma once

#include <string>

namespace platform::ui {

class SearchBar;

// What a search bar tells as a person works it; code that sets its text or scope is not told.
class SearchBarDelegate {
 public:
  virtual ~SearchBarDelegate() = default;

  // Refusing keeps the bar from editing.
  virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
  virtual void searchBarTextDidBeginEditing(SearchBar&) {}
  virtual void searchBarTextDidEndEditing(SearchBar&) {}
  // After each keystroke and after the clear button, with the new text.
  virtual void searchBarTextDidChange(SearchBar&, const std::string& /*searchText*/) {}
  virtual void searchBarSearchButtonClicked(SearchBar&) {}
  virtual void searchBarCancelButtonClicked(SearchBar&) {}
  virtual void searchBarSelectedScopeButtonIndexDidChange(SearchBar&, int /*selectedScope*/) {}
};

}  // namespace platform::ui
