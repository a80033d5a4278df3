#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextFieldDelegate.h"
#include "search_ui/Base/KSViewController.h"
#include "search_ui/Filters/DateFilterType.h"
#include "search_ui/Views/FilterVCViews/CheckBoxDelegate.h"
#include "search_ui/Views/FilterVCViews/DateRequiredType.h"
#include "search_ui/Views/FilterVCViews/FilterSelectionDelegate.h"
#include "search_ui/Views/FilterVCViews/SegmentedHeaderDelegate.h"

namespace platform::ui {
class NavigationController;
}  // namespace platform::ui

namespace searchkit {

class DateDropDownFilterModule;
class DropDownFilterModule;
class FilterButtonView;
class FilterResultViewModel;
class WidgetDataFailureNotice;

// The filter screen of the selected service: one table section per filter module, drawn with the
// filter views, whose taps, ticks and option searches come back here. The chip slides it in as a
// child of the search screen; Apply commits the edited choices and searches again, Back drops
// them, Reset returns them to the defaults. Main queue.
class FilterViewController : public KSViewController,
                             public platform::ui::TableViewDataSource,
                             public platform::ui::TableViewDelegate,
                             public platform::ui::TextFieldDelegate,
                             public platform::ui::GestureRecognizerDelegate,
                             public FilterSelectionDelegate,
                             public CheckBoxDelegate,
                             public SegmentedHeaderDelegate {
 public:
  static constexpr const char* kStoryboardName = "SearchKit_FilterViewController";
  static constexpr double kNavigationBarHeight = 50;
  // Every filter-screen reload the loading sync asks for waits this long.
  static constexpr double kPortalSyncReloadDelay = 0.3;

  // Adds the screen's storyboard and the nibs of its views to the kit's.
  static void registerStoryboard();
  // The service of the selected tab, else the selected service's name; none without either.
  static std::optional<std::string> selectedServiceKey();
  // A new screen from the kit's storyboard; none when the storyboard cannot make one.
  static std::shared_ptr<FilterViewController> vcInstanceFromStoryboard();

  // The selected tab's service key; "" without one.
  std::string currentServiceName() const;
  // The selected tab's filter state, made by the factory when the service has none yet.
  std::shared_ptr<FilterResultViewModel> currentFilter() const;
  // A choice made here and not applied (a module's edited choice differs from its applied one) is
  // applied or dropped before a way into the app takes the screen's place; the option search's
  // text is no choice.
  bool holdsUnsentInput() const override;
  // Stores the state under the selected tab's service; nothing without one. Absent removes it.
  void setCurrentFilter(const std::shared_ptr<FilterResultViewModel>& filter) const;

  // The chip that presented the screen, kept while the screen is: the search bars put in a new chip
  // each time they lay themselves out, while the dimmed area's taps and drags still go to this one.
  std::shared_ptr<FilterButtonView> filterViewButton;
  // The scene's outlets.
  std::weak_ptr<platform::ui::View> filterVCNavigationBarView;
  std::weak_ptr<platform::ui::Button> backButton;
  std::weak_ptr<platform::ui::Button> resetButton;
  std::weak_ptr<platform::ui::Button> applyButton;
  std::weak_ptr<platform::ui::View> navigationBarSeparatorLine;
  std::weak_ptr<platform::ui::TableView> tableView;
  // The last option search's query, and whether it was empty.
  bool isSearchBarEmpty = true;
  std::string searchText;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void viewDidDisappear(bool animated) override;

  void configurenavigationBar();
  // Brings the portal module in line with the portal the results screen searches, and stores the
  // state.
  void updateMultiPortalState();
  // Whether the edited choices differ from the defaults, kept in the state.
  void updateFilterNotificationStatus();
  // Takes the dimming view away, slides the screen out and detaches it, and turns the chip off.
  void dismissFilterVC(const std::shared_ptr<platform::ui::View>& dimmingView);

  // The bar's actions.
  void didFilterButtonTapped(platform::ui::Control& sender);
  void reSetToDefault(platform::ui::Control& sender);
  void didBackButtonPressed(platform::ui::Control& sender);

  // Opens or closes the list or date section; closing puts its full option list back.
  void changeDropDownStatus(const platform::ui::IndexPath& indexpath, bool changeTo);
  // Records the option tapped in the section's module, rebuilds the modules hanging on it and
  // tells the host; a date kind goes to `datepickerfor`.
  void didDropTableViewCellSelected(const platform::ui::IndexPath& indexpath,
                                    const std::string& selected_Filter,
                                    const std::shared_ptr<platform::ui::TableView>& tableView,
                                    std::optional<DateFilterType> selectedDateType);
  // A date kind chosen in the date module: presets fill the days at once, a day or a range opens
  // the date sheet.
  void datepickerfor(const std::shared_ptr<DateDropDownFilterModule>& filterModule,
                     DateFilterType newselectedFilterName, DateFilterType oldselectedFilterName,
                     const std::string& serviceName);
  // Opens the date sheet over the search screen on the module's stored days when the kind did not
  // change, else on now; both days are written back into the module first. Nothing without a
  // host screen.
  void showDatePicker(DateRequiredType fortype, const std::shared_ptr<DateDropDownFilterModule>& filterModule,
                      DateFilterType currentSelectionName, DateFilterType oldSlectionName);

  // The option search of the section's module: (old row count, new row count), or none when the
  // section is not an expanded list longer than the search threshold.
  std::optional<std::pair<int, int>> UpdateSearchResults(const std::string& newString, int section);

  // Swipe back is refused while a filter screen is up over the chip's search screen.
  bool gestureRecognizerShouldBegin(platform::ui::GestureRecognizer& recognizer) override;

  // Table.
  int numberOfSections(platform::ui::TableView& table) override;
  int numberOfRows(platform::ui::TableView& table, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table,
                                                          const platform::ui::IndexPath& indexPath) override;
  std::shared_ptr<platform::ui::View> viewForHeader(platform::ui::TableView& table, int section) override;
  double heightForHeader(platform::ui::TableView& table, int section) override;
  double heightForRow(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) override;
  void didSelectRow(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) override;

  // Filter views.
  void TitleHeaderTapped(int section, platform::ui::Point offset) override;
  void didStatusChangedIn(FilterVCCheckBox& checkBoxHeader) override;
  void didSortByFilterChangedfor(FilterVCSegmentedViewTitle& header) override;

  // Option search field; each defers the search to the main queue.
  bool shouldChangeCharacters(platform::ui::TextField& field, platform::ui::TextRange range,
                              const std::string& replacement) override;
  bool shouldReturn(platform::ui::TextField& field) override;
  bool shouldClear(platform::ui::TextField& field) override;

 private:
  // The navigation controller of the chip's search screen.
  std::shared_ptr<platform::ui::NavigationController> chipNavigation() const;
  // The first screen up the responder chain from this one: the screen whose view holds the panel.
  std::shared_ptr<platform::ui::ViewController> hostViewController();
  // The first module of a service searched per portal, when it is the portal drop-down.
  std::shared_ptr<DropDownFilterModule> portalModule(const FilterResultViewModel& filter) const;
  void collapseExpandedModules();
  // The section again, faded, on a later main-queue turn.
  void reloadSectionLater(int section);
  void applyFilters();
  void searchAgain();
  void searchLater(platform::ui::TextField& field, std::string query);

  std::shared_ptr<WidgetDataFailureNotice> failureNotice_;
};

}  // namespace searchkit
