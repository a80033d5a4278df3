#pragma once

#include <memory>

#include "platform/ui/TextFieldDelegate.h"
#include "search_ui/Base/KSViewController.h"

namespace platform::ui {
class TextField;
}

namespace searchkit {

// The first screen of the search: the query bar, whose return key hands the typed query to the
// facade's dispatch, and a back button that leaves the search.
class SearchQueryViewController : public KSQueryBaseController, public platform::ui::TextFieldDelegate {
 public:
  static constexpr const char* kSearchBarIdentifier = "searchQueryBar";
  static constexpr const char* kBackButtonIdentifier = "searchBackButton";

  static std::shared_ptr<SearchQueryViewController> vcInstanceFromStoryboard() {
    return std::make_shared<SearchQueryViewController>();
  }

  // Whether the query bar takes the keyboard when the screen shows.
  bool isBecomeFirstResponse = true;
  const std::shared_ptr<platform::ui::TextField>& searchBar() const { return searchBar_; }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  bool shouldReturn(platform::ui::TextField& field) override;
  void backButtonPressed();

 private:
  std::shared_ptr<platform::ui::TextField> searchBar_;
};

}  // namespace searchkit
