#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "search_ui/Filters/CheckBoxFilterModule.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/FilterButtonView.h"
#include "search_ui/Filters/FilterResultViewModel.h"
#include "search_ui/Filters/FilterViewController.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "tests/search_ui/FilterScreenListeners.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/TestFilterState.h"

namespace searchkittest {

// A results screen that only shows its view, without pager or searches: the chip needs one to host
// the filter panel.
class StillResultsScreen : public searchkit::SearchResultsViewController {
  using Plain = platform::ui::ViewController;

 public:
  void viewDidLoad() override { Plain::viewDidLoad(); }
  void viewWillAppear(bool animated) override { Plain::viewWillAppear(animated); }
  void viewDidAppear(bool animated) override { Plain::viewDidAppear(animated); }
  void viewWillDisappear(bool animated) override { Plain::viewWillDisappear(animated); }
  void viewDidDisappear(bool animated) override { Plain::viewDidDisappear(animated); }
  void viewDidLayoutSubviews() override { Plain::viewDidLayoutSubviews(); }
  void viewWillTransition(platform::ui::Size size,
                          const std::shared_ptr<platform::ui::TransitionCoordinator>& coordinator) override {
    Plain::viewWillTransition(size, coordinator);
  }
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override {
    Plain::traitCollectionDidChange(previous);
  }
};

// A signed-in kit whose user orders "all", "quillos" and "jabbro", with the "quillos" tab selected,
// and a 400-point results screen (safe-area top 47) in a navigation controller whose view holds
// the filter chip.
class FilterScreenFixture : public SearchKitFixture {
 protected:
  static constexpr std::int64_t kAccount = 3401;
  static constexpr double kWidth = 400;
  static constexpr double kHeight = 800;
  static constexpr double kSafeTop = 47;

  FilterScreenFixture();
  ~FilterScreenFixture() override;

  // Dates read and written in Berlin with the POSIX locale, on a phone screen of the given size.
  static void pinBerlinPhone(double width, double height);

  // The service's filter state in the shared search state.
  std::shared_ptr<TestFilterState> install(const std::string& service,
                                           std::vector<std::shared_ptr<searchkit::FilterModule>> modules);
  // Options named as given, each sent as its lower-cased name; the default is the first.
  static std::shared_ptr<searchkit::DropDownFilterModule> dropDown(const std::string& title,
                                                                   const std::vector<std::string>& options);
  // The eight kinds, all days by default, titled "Date".
  static std::shared_ptr<searchkit::DateDropDownFilterModule> dateModule();
  // A tap on the chip, then the main queue run dry; the screen it opened, if any.
  std::shared_ptr<searchkit::FilterViewController> tapChip();
  // A tap on the shown panel's back button by the name it prints, then the main queue run dry.
  void tapBack();
  // A tap on the chosen value the shown panel's header of `section` shows, which opens or closes
  // its list, then the main queue run dry.
  void tapHeader(int section);
  std::shared_ptr<searchkit::FilterViewController> shownScreen() const;

  std::shared_ptr<StillResultsScreen> searchScreen = std::make_shared<StillResultsScreen>();
  std::shared_ptr<platform::ui::NavigationController> navigation;
  std::shared_ptr<platform::ui::Window> window;
  std::shared_ptr<searchkit::FilterButtonView> chip;
  std::shared_ptr<RecordingFilterListener> listener = std::make_shared<RecordingFilterListener>();
};

}  // namespace searchkittest
