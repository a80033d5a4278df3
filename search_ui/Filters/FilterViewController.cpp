#include "search_ui/Filters/FilterViewController.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardRegistry.h"
#include "search_ui/Filters/CheckBoxFilterModule.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/FilterButtonView.h"
#include "search_ui/Filters/FilterResultViewModel.h"
#include "search_ui/Filters/FilterSearchUtil.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/QuilloFilterActionListener.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/UserPrefOrder.h"
#include "search_ui/Utils/DateUtils.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/TableViewExtensions.h"
#include "search_ui/Views/FilterSearchBar.h"
#include "search_ui/Views/FilterVCViews/DatePickerView.h"
#include "search_ui/Views/FilterVCViews/FilterVCCheckBox.h"
#include "search_ui/Views/FilterVCViews/FilterVCFooterView.h"
#include "search_ui/Views/FilterVCViews/FilterVCListView.h"
#include "search_ui/Views/FilterVCViews/FilterVCListViewTitle.h"
#include "search_ui/Views/FilterVCViews/FilterVCListViewTitleWithSearchBar.h"
#include "search_ui/Views/FilterVCViews/FilterVCNibs.h"
#include "search_ui/Views/FilterVCViews/FilterVCSegmentedView.h"
#include "search_ui/Views/FilterVCViews/FilterVCSegmentedViewTitle.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr const char* kFilterSceneIdentifier = "FilterViewController";
constexpr double kFilterRowHeight = 40;
constexpr double kFilterOtherHeaderHeight = 50;
constexpr double kScreenSlideDuration = 0.3;
constexpr double kDateSheetStartHeight = 356;

// What list and date modules share of their option list.
struct OptionList {
  bool& isExpanded;
  std::vector<std::string>& searchResults;
  const std::vector<std::string>& filtersBackUp;
};

std::optional<OptionList> optionList(FilterModule* module) {
  if (auto* list = dynamic_cast<DropDownFilterModule*>(module)) {
    return OptionList{list->isExpanded, list->searchResults, list->filtersBackUp};
  }
  if (auto* date = dynamic_cast<DateDropDownFilterModule*>(module)) {
    return OptionList{date->isExpanded, date->searchResults, date->filtersBackUp};
  }
  return std::nullopt;
}

bool hasSearchField(const OptionList& options) {
  return options.isExpanded &&
         options.filtersBackUp.size() >
             static_cast<std::size_t>(SearchResultsViewModel::ResultVC::searchBarThreshold);
}

bool picksDays(DateFilterType kind) {
  return kind == DateFilterType::specificDate || kind == DateFilterType::customRange;
}

// The from and to texts of a kind that does not pick its days.
std::pair<std::optional<std::string>, std::optional<std::string>> datesOf(DateFilterType kind) {
  const auto today = DateUtils::today();
  switch (kind) {
    case DateFilterType::today:
      return {today, today};
    case DateFilterType::yesterDay:
      return {DateUtils::yesterday(), DateUtils::yesterday()};
    case DateFilterType::last7Days:
      return {DateUtils::last7thday(), today};
    case DateFilterType::thisMonth:
      return {DateUtils::thisMonthFirstDay(), today};
    case DateFilterType::thisYear:
      return {DateUtils::thisYearFirstDay(), today};
    default:
      return {std::nullopt, std::nullopt};
  }
}

// The day a stored text names, else now.
std::int64_t openingDay(const std::optional<std::string>& stored, bool sameKind) {
  const auto now = platform::Clock::current()->nowMilliseconds();
  if (!sameKind || !stored) return now;
  return DateUtils::filterDateFromText(*stored).value_or(now);
}

}  // namespace

void FilterViewController::registerStoryboard() {
  auto& registry = ui::StoryboardRegistry::shared();
  registry.registerScene(kStoryboardName, kFilterSceneIdentifier,
                         [](const ui::Storyboard&) { return std::make_shared<FilterViewController>(); });
  registry.setInitialScene(kStoryboardName, kFilterSceneIdentifier);
  registerFilterVCNibs();
}

std::shared_ptr<FilterViewController> FilterViewController::vcInstanceFromStoryboard() {
  const auto storyboard = ui::Storyboard::named(kStoryboardName);
  return storyboard
             ? std::dynamic_pointer_cast<FilterViewController>(storyboard->instantiateInitialViewController())
             : nullptr;
}

std::optional<std::string> FilterViewController::selectedServiceKey() {
  const auto tabs = UserPrefOrder::entries();
  const auto index = SearchResultsViewModel::selectedServiceIndex;
  if (index >= 0 && index < static_cast<std::int64_t>(tabs.size())) {
    return tabs[static_cast<std::size_t>(index)].serviceName;
  }
  // A restore may point past the tabs; the service it chose still names the filters.
  if (!SearchResultsViewModel::selectedServiceName.empty())
    return SearchResultsViewModel::selectedServiceName;
  return std::nullopt;
}

std::shared_ptr<FilterResultViewModel> FilterViewController::currentFilter() const {
  return FilterVCHelper::getFilterViewModelForCurrentService(selectedServiceKey().value_or(""));
}

void FilterViewController::setCurrentFilter(const std::shared_ptr<FilterResultViewModel>& filter) const {
  if (const auto key = selectedServiceKey()) SearchResultsViewModel::FilterSections[*key] = filter;
}

void FilterViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  auto table = std::make_shared<ui::TableView>(view()->bounds(), ui::TableViewStyle::plain);
  table->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  table->setRowHeight(kFilterRowHeight);
  for (const char* header :
       {FilterVCListViewTitle::kReuseIdentifier, FilterVCListViewTitleWithSearchBar::kReuseIdentifier,
        FilterVCCheckBox::kReuseIdentifier, FilterVCSegmentedViewTitle::kReuseIdentifier}) {
    if (const auto nib = ui::Nib::named(header)) table->registerHeaderFooterNib(*nib, header);
  }
  for (const char* cell : {FilterVCListView::kReuseIdentifier, FilterVCFooterView::kReuseIdentifier,
                           FilterVCSegmentedView::kReuseIdentifier}) {
    if (const auto nib = ui::Nib::named(cell)) table->registerNib(*nib, cell);
  }
  const auto self = sharedAs<FilterViewController>();
  table->setDataSource(self);
  table->setDelegate(self);
  view()->addSubview(table);
  tableView = table;
}

void FilterViewController::viewDidLayoutSubviews() {
  ViewController::viewDidLayoutSubviews();
  if (const auto table = tableView.lock()) table->setFrame(view()->bounds());
}

std::size_t FilterViewController::shownSections() const {
  const auto filter = currentFilter();
  const auto count = filter->filtersResultArray.size();
  return filter->isMultiPortalService && filter->isMultiPortalSelected ? std::min<std::size_t>(count, 1)
                                                                       : count;
}

int FilterViewController::numberOfSections(ui::TableView&) { return static_cast<int>(shownSections()); }

int FilterViewController::numberOfRows(ui::TableView&, int section) {
  const auto filter = currentFilter();
  if (section < 0 || static_cast<std::size_t>(section) >= filter->filtersResultArray.size()) return 0;
  const auto& module = filter->filtersResultArray[static_cast<std::size_t>(section)];
  const auto options = optionList(module.get());
  if (!options) return 0;
  if (options->isExpanded) return static_cast<int>(options->searchResults.size());
  const auto date = std::dynamic_pointer_cast<DateDropDownFilterModule>(module);
  return date && picksDays(date->selection_DateType) ? 1 : 0;
}

std::shared_ptr<ui::TableViewCell> FilterViewController::cellForRow(ui::TableView& table,
                                                                    const ui::IndexPath& indexPath) {
  const auto filter = currentFilter();
  const auto& module = filter->filtersResultArray.at(static_cast<std::size_t>(indexPath.section));
  const auto date = std::dynamic_pointer_cast<DateDropDownFilterModule>(module);
  if (date && !date->isExpanded) {
    const auto row = std::dynamic_pointer_cast<FilterVCFooterView>(
        table.dequeueReusableCell(FilterVCFooterView::kReuseIdentifier, indexPath));
    row->section = indexPath.section;
    row->filterViewController = sharedAs<FilterViewController>();
    row->setFilterModule(date);
    return row;
  }
  const auto row = std::dynamic_pointer_cast<FilterVCListView>(
      table.dequeueReusableCell(FilterVCListView::kReuseIdentifier, indexPath));
  row->indexPath = indexPath;
  row->dateType.reset();
  if (date && static_cast<std::size_t>(indexPath.row) < date->dateTypes.size()) {
    row->dateType = date->dateTypes[static_cast<std::size_t>(indexPath.row)];
  }
  row->setFilterModule(module);
  return row;
}

std::shared_ptr<ui::View> FilterViewController::viewForHeader(ui::TableView& table, int section) {
  const auto filter = currentFilter();
  const auto& module = filter->filtersResultArray.at(static_cast<std::size_t>(section));
  const auto self = sharedAs<FilterViewController>();
  if (const auto box = std::dynamic_pointer_cast<CheckBoxFilterModule>(module)) {
    const auto header = std::dynamic_pointer_cast<FilterVCCheckBox>(
        table.dequeueReusableHeaderFooterView(FilterVCCheckBox::kReuseIdentifier));
    header->section = section;
    header->delegate = self;
    header->setFilterModule(box);
    return header;
  }
  const auto options = optionList(module.get());
  if (options && hasSearchField(*options)) {
    const auto header = std::dynamic_pointer_cast<FilterVCListViewTitleWithSearchBar>(
        table.dequeueReusableHeaderFooterView(FilterVCListViewTitleWithSearchBar::kReuseIdentifier));
    header->section = section;
    header->delegate = self;
    header->searchBar->setDelegate(self);
    header->searchBar->section = section;
    header->setFilterModule(module);
    return header;
  }
  const auto header = std::dynamic_pointer_cast<FilterVCListViewTitle>(
      table.dequeueReusableHeaderFooterView(FilterVCListViewTitle::kReuseIdentifier));
  header->section = section;
  header->delegate = self;
  header->setFilterModule(module);
  return header;
}

double FilterViewController::heightForHeader(ui::TableView&, int section) {
  const auto filter = currentFilter();
  if (section < 0 || static_cast<std::size_t>(section) >= filter->filtersResultArray.size()) return 0;
  const auto options = optionList(filter->filtersResultArray[static_cast<std::size_t>(section)].get());
  if (!options) return kFilterOtherHeaderHeight;
  return hasSearchField(*options) ? FilterVCListViewTitleWithSearchBar::kHeight
                                  : FilterVCListViewTitle::kHeight;
}

double FilterViewController::heightForRow(ui::TableView&, const ui::IndexPath&) { return kFilterRowHeight; }

void FilterViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  const auto row = std::dynamic_pointer_cast<FilterVCListView>(table.cellForRow(indexPath));
  if (!row) return;
  const auto filter = currentFilter();
  const auto& module = filter->filtersResultArray.at(static_cast<std::size_t>(indexPath.section));
  const auto name = row->NameLabel->text().value_or("");
  std::optional<std::pair<DateFilterType, DateFilterType>> pickedDays;
  if (const auto list = std::dynamic_pointer_cast<DropDownFilterModule>(module)) {
    list->selectionValueName = name;
    const auto value = list->filterNameServerValuePairs.find(name);
    list->selectionValueKey = value == list->filterNameServerValuePairs.end() ? std::string() : value->second;
  } else if (const auto date = std::dynamic_pointer_cast<DateDropDownFilterModule>(module);
             date && row->dateType) {
    const auto old = date->selection_DateType;
    date->selection_DateType = *row->dateType;
    if (picksDays(*row->dateType)) {
      pickedDays = {*row->dateType, old};
    } else {
      std::tie(date->selection_FromDateValueKey, date->selection_ToDateValueKey) = datesOf(*row->dateType);
    }
  }
  UpdateSearchResults("", indexPath.section);
  changeDropDownStatus({indexPath.section, 0}, false);
  table.reloadData();
  if (pickedDays) {
    showDatePicker(pickedDays->first == DateFilterType::customRange ? DateRequiredType::CustomRange
                                                                    : DateRequiredType::SpecificDate,
                   std::dynamic_pointer_cast<DateDropDownFilterModule>(module), pickedDays->first,
                   pickedDays->second);
  }
}

void FilterViewController::changeDropDownStatus(const ui::IndexPath& indexpath, bool changeTo) {
  const auto filter = currentFilter();
  if (indexpath.section < 0 ||
      static_cast<std::size_t>(indexpath.section) >= filter->filtersResultArray.size())
    return;
  const auto options =
      optionList(filter->filtersResultArray[static_cast<std::size_t>(indexpath.section)].get());
  if (!options) return;
  options->isExpanded = changeTo;
  if (!changeTo) options->searchResults = options->filtersBackUp;
}

void FilterViewController::TitleHeaderTapped(int section, ui::Point) {
  const auto filter = currentFilter();
  if (section < 0 || static_cast<std::size_t>(section) >= filter->filtersResultArray.size()) return;
  const auto options = optionList(filter->filtersResultArray[static_cast<std::size_t>(section)].get());
  if (!options) return;
  if (options->isExpanded) {
    changeDropDownStatus({section, 0}, false);
  } else {
    options->isExpanded = true;
  }
  if (const auto table = tableView.lock()) table->reloadSections({section}, ui::TableViewRowAnimation::none);
}

void FilterViewController::didStatusChangedIn(FilterVCCheckBox& checkBoxHeader) {
  const auto filter = currentFilter();
  const auto section = static_cast<std::size_t>(checkBoxHeader.section);
  if (section >= filter->filtersResultArray.size()) return;
  const auto box = std::dynamic_pointer_cast<CheckBoxFilterModule>(filter->filtersResultArray[section]);
  if (!box) return;
  box->selectionStatus = checkBoxHeader.checkBox->status().value_or(false);
  if (filter->serviceName() != "quillos") return;
  const auto listeners = KeloSearchKit::sharedInstance()->searchKitEventListeners();
  const auto listener = listeners ? listeners->getQuilloFilterActionListener() : nullptr;
  if (!listener) return;
  if (box->serverKey == "hasAtt") listener->didSelectSearchWithAttachment();
  if (box->serverKey == "hasFlg") listener->didSelectSearchWithFlag();
  if (box->serverKey == "hasResp") listener->didSelectSearchWithReply();
}

// The host's filter listener has no message for the sort segment, and no service shows one.
void FilterViewController::didSortByFilterChangedfor(FilterVCSegmentedViewTitle&) {}

void FilterViewController::dismissFilterVC() {
  performUIUpdatesOnMain([self = sharedAs<FilterViewController>()] {
    const auto host = self->parent();
    if (host) {
      if (const auto dimming = host->view()->viewWithTag(FilterButtonView::kDimmingViewTag))
        dimming->removeFromSuperview();
    }
    const auto panel = self->view();
    ui::View::animate(
        kScreenSlideDuration,
        [weakPanel = std::weak_ptr(panel)] {
          const auto moved = weakPanel.lock();
          if (!moved) return;
          auto centre = moved->center();
          centre.x += moved->frame().width();
          moved->setCenter(centre);
        },
        [self, host](bool) {
          self->willMove(nullptr);
          self->view()->removeFromSuperview();
          self->removeFromParent();
          if (const auto navigation = host ? host->navigationController() : nullptr) {
            auto stack = navigation->viewControllers();
            std::erase_if(stack, [](const auto& screen) {
              return std::dynamic_pointer_cast<FilterViewController>(screen) != nullptr;
            });
            if (stack.size() != navigation->viewControllers().size())
              navigation->setViewControllers(stack, false);
          }
          if (const auto chip = self->filterViewButton.lock())
            chip->filterButtonState = FilterButtonState::off;
        });
  });
}

void FilterViewController::showDatePicker(DateRequiredType fortype,
                                          const std::shared_ptr<DateDropDownFilterModule>& filterModule,
                                          DateFilterType currentSelectionName,
                                          DateFilterType oldSlectionName) {
  if (!filterModule) return;
  const bool sameKind = currentSelectionName == oldSlectionName;
  const auto from = openingDay(filterModule->selection_FromDateValueKey, sameKind);
  const auto to = openingDay(filterModule->selection_ToDateValueKey, sameKind);
  filterModule->selection_FromDateValueKey = DateUtils::filterDateText(from);
  filterModule->selection_ToDateValueKey = DateUtils::filterDateText(to);
  const auto screen = ui::Application::shared().screenBounds();
  const double width = screen.width();
  const double height = screen.height();
  const double sheetHeight = height / 2 - 50;
  auto sheet =
      DatePickerView::make({0, height, width, kDateSheetStartHeight}, filterModule, from, to, 0, fortype);
  sheet->setTag(DatePickerView::kTag);
  const auto host = parent();
  const auto container = host ? host->view() : view();
  auto blocker = std::make_shared<ui::View>(container->bounds());
  blocker->setBackgroundColor(ui::Color::clear());
  blocker->setTag(DatePickerView::kTouchBlockerTag);
  container->addSubview(blocker);
  container->addSubview(sheet);
  ui::View::animate(kScreenSlideDuration, [weakSheet = std::weak_ptr(sheet), width, height, sheetHeight] {
    if (const auto shown = weakSheet.lock())
      shown->setFrame({2, height - sheetHeight, width - 4, sheetHeight});
  });
}

std::optional<std::pair<int, int>> FilterViewController::UpdateSearchResults(const std::string& newString,
                                                                             int section) {
  const auto filter = currentFilter();
  if (section < 0 || static_cast<std::size_t>(section) >= filter->filtersResultArray.size())
    return std::nullopt;
  const auto options = optionList(filter->filtersResultArray[static_cast<std::size_t>(section)].get());
  if (!options || !hasSearchField(*options)) return std::nullopt;
  const int oldCount = static_cast<int>(options->searchResults.size());
  options->searchResults = FilterSearchUtil::matchingOptions(options->filtersBackUp, newString);
  return std::pair{oldCount, static_cast<int>(options->searchResults.size())};
}

bool FilterViewController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                  const std::string& replacement) {
  auto text = field.text();
  if (range.location <= text.size() && range.length <= text.size() - range.location) {
    text.replace(range.location, range.length, replacement);
  }
  searchLater(field, std::move(text));
  return true;
}

bool FilterViewController::shouldReturn(ui::TextField& field) {
  searchLater(field, field.text());
  return true;
}

bool FilterViewController::shouldClear(ui::TextField& field) {
  searchLater(field, "");
  return true;
}

void FilterViewController::searchLater(ui::TextField& field, std::string query) {
  const auto* bar = dynamic_cast<FilterSearchBar*>(&field);
  // The screen sets the section whenever it hands the field out; a field without one searches nothing.
  if (!bar || !bar->section) return;
  isSearchBarEmpty = query.empty();
  searchText = query;
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<FilterViewController>()), section = *bar->section,
                          query = std::move(query)] {
    const auto self = weak.lock();
    if (!self) return;
    const auto counts = self->UpdateSearchResults(query, section);
    if (counts) reloadRowsInSection(self->tableView.lock(), section, counts->first, counts->second);
  });
}

}  // namespace searchkit
