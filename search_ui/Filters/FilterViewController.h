#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"
#include "search_ui/Filters/DateFilterType.h"
#include "search_ui/Views/FilterVCViews/CheckBoxDelegate.h"
#include "search_ui/Views/FilterVCViews/DateRequiredType.h"
#include "search_ui/Views/FilterVCViews/FilterSelectionDelegate.h"
#include "search_ui/Views/FilterVCViews/SegmentedHeaderDelegate.h"

namespace searchkit {

class DateDropDownFilterModule;
class FilterButtonView;
class FilterResultViewModel;

// The filter screen of the selected service: one table section per filter module, drawn with the
// filter views, whose taps, ticks and option searches come back here. The chip slides it in as a
// child of the search screen. Main queue.
class FilterViewController : public platform::ui::ViewController,
                             public platform::ui::TableViewDataSource,
                             public platform::ui::TableViewDelegate,
                             public platform::ui::TextFieldDelegate,
                             public FilterSelectionDelegate,
                             public CheckBoxDelegate,
                             public SegmentedHeaderDelegate {
 public:
  static constexpr const char* kStoryboardName = "SearchKit_FilterViewController";

  // Adds the screen's storyboard and the nibs of its views to the kit's.
  static void registerStoryboard();
  // The service of the selected tab, else the selected service's name; none without either.
  static std::optional<std::string> selectedServiceKey();
  // A new screen from the kit's storyboard; none when the storyboard cannot make one.
  static std::shared_ptr<FilterViewController> vcInstanceFromStoryboard();

  // The selected tab's filter state, made by the factory when the service has none yet.
  std::shared_ptr<FilterResultViewModel> currentFilter() const;
  void setCurrentFilter(const std::shared_ptr<FilterResultViewModel>& filter) const;

  // The chip that presented the screen.
  std::weak_ptr<FilterButtonView> filterViewButton;
  std::weak_ptr<platform::ui::TableView> tableView;
  // The last option search's query, and whether it was empty.
  bool isSearchBarEmpty = true;
  std::string searchText;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // Opens or closes the list or date section; closing puts its full option list back.
  void changeDropDownStatus(const platform::ui::IndexPath& indexpath, bool changeTo);
  // Takes the dimming view away, slides the screen out and detaches it, and turns the chip off.
  void dismissFilterVC();
  // Opens the date sheet over the search screen on the module's stored days when the kind did not
  // change, else on today; both days are written back into the module first.
  void showDatePicker(DateRequiredType fortype, const std::shared_ptr<DateDropDownFilterModule>& filterModule,
                      DateFilterType currentSelectionName, DateFilterType oldSlectionName);

  // The option search of the section's module: (old row count, new row count), or none when the
  // section is not an expanded list longer than the search threshold.
  std::optional<std::pair<int, int>> UpdateSearchResults(const std::string& newString, int section);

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
  // The modules the table shows: only the first while a multi-portal service spans all portals.
  std::size_t shownSections() const;
  void searchLater(platform::ui::TextField& field, std::string query);
};

}  // namespace searchkit
