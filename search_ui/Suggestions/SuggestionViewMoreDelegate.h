/*
 * Lets a show-more footer report its tap without knowing who handles it.
 */
#pragma once

namespace searchkit {

class SuggestionFooterTableViewCell;

class SuggestionViewMoreDelegate {
 public:
  virtual ~SuggestionViewMoreDelegate() = default;
  virtual void viewMoreTapped(SuggestionFooterTableViewCell& header) = 0;
};

}  // namespace searchkit
