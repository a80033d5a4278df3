/*
 * Shows the filters of the selected service as a table, normally with one section per filter
 * module, under a bar with Back, Reset and Apply. The screen keeps no copy of the choices: they
 * live in a view model per service, looked up through currentFilter and shared with the rest of
 * the search through SearchResultsViewModel. Tapping a header opens or closes its option list;
 * tapping an option records it as the edited choice and closes the list. Table changes go through
 * performUIUpdatesOnMain, so the code that runs there looks up the model and the table again
 * instead of relying on what it saw earlier.
 */
#include "search_ui/Filters/FilterViewController.h"

#include <algorithm>
#include <limits>

#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardRegistry.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Filters/CheckBoxFilterModule.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/FilterButtonView.h"
#include "search_ui/Filters/FilterResultViewModel.h"
#include "search_ui/Filters/FilterSearchUtil.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/EventTracker.h"
#include "search_ui/Listeners/HostListener.h"
#include "search_ui/Listeners/QuilloFilterActionListener.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/UserPrefOrder.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ResponderExtensions.h"
#include "search_ui/Utils/TableViewExtensions.h"
#include "search_ui/Views/FilterSearchBar.h"
#include "search_ui/Views/FilterVCViews/FilterVCCheckBox.h"
#include "search_ui/Views/FilterVCViews/FilterVCFooterView.h"
#include "search_ui/Views/FilterVCViews/FilterVCListView.h"
#include "search_ui/Views/FilterVCViews/FilterVCListViewTitle.h"
#include "search_ui/Views/FilterVCViews/FilterVCListViewTitleWithSearchBar.h"
#include "search_ui/Views/FilterVCViews/FilterVCNibs.h"
#include "search_ui/Views/FilterVCViews/FilterVCSegmentedView.h"
#include "search_ui/Views/FilterVCViews/FilterVCSegmentedViewTitle.h"
#include "search_ui/WidgetData/WidgetDataFailureNotice.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr const char* kFilterSceneIdentifier = "FilterViewController";
constexpr double kFilterRowHeight = 40;
constexpr double kFilterOtherHeaderHeight = 50;
constexpr double kApplyCornerRadius = 5;

// What list and date modules share of their option list.
struct OptionList {
  // These are references into the module, not copies: writing through them changes the module
  // itself, and an OptionList must not outlive the module it was taken from.
  bool& isExpanded;
  std::vector<std::string>& searchResults;
  // The full list, from which searchResults is narrowed and to which it returns when the module is
  // closed.
  const std::vector<std::string>& filtersBackUp;
};

// Lets the table callbacks treat list and date modules alike. A null module is allowed, since
// dynamic_cast of a null pointer gives null, and ends in the same empty result as a module of
// another kind.
std::optional<OptionList> optionList(FilterModule* module) {
  if (auto* list = dynamic_cast<DropDownFilterModule*>(module)) {
    return OptionList{list->isExpanded, list->searchResults, list->filtersBackUp};
  }
  if (auto* date = dynamic_cast<DateDropDownFilterModule*>(module)) {
    return OptionList{date->isExpanded, date->searchResults, date->filtersBackUp};
  }
  return std::nullopt;
}

// Callers may hold a section number from before a rebuild, so one out of range gives null. The
// sign is tested before the cast, because -1 as a size_t would be a huge index. The returned
// pointer does not own the module and is good only while the filter keeps it.
FilterModule* moduleAt(const FilterResultViewModel& filter, int section) {
  if (section < 0 || static_cast<std::size_t>(section) >= filter.filtersResultArray.size()) return nullptr;
  return filter.filtersResultArray[static_cast<std::size_t>(section)].get();
}

// Header kind, header height and option search all rely on this test and so stay in agreement. It
// counts the full list, not the narrowed one, so the field does not vanish while someone types.
// The comparison is strict: with a threshold of 10, ten options show no field and eleven do.
bool hasSearchField(const OptionList& options) {
  return options.isExpanded &&
         options.filtersBackUp.size() >
             static_cast<std::size_t>(SearchResultsViewModel::ResultVC::searchBarThreshold);
}

// With these two kinds a closed date module still keeps one row, its summary; see numberOfRows.
bool picksDays(DateFilterType kind) {
  return kind == DateFilterType::specificDate || kind == DateFilterType::customRange;
}

// A choice the person made here and has not applied: the edited layer of a module differs from its
// applied one.
bool editedNotApplied(const FilterModule& module) {
  // A drop-down is compared by display name, a date by its kind and both bounds, a check box by
  // its status. Other modules count as unedited.
  if (const auto* dropDown = dynamic_cast<const DropDownFilterModule*>(&module))
    return dropDown->selectionValueName != dropDown->currentDefaultSelectionValueName;
  if (const auto* date = dynamic_cast<const DateDropDownFilterModule*>(&module)) {
    return date->selection_DateType != date->currentDefaultSelection_DateType ||
           date->selection_FromDateValueKey != date->currentDefaultSelection_FromDateValueKey ||
           date->selection_ToDateValueKey != date->currentDefaultSelection_ToDateValueKey;
  }
  if (const auto* checkBox = dynamic_cast<const CheckBoxFilterModule*>(&module))
    return checkBox->selectionStatus != checkBox->currentDefaultStatus;
  return false;
}

// Looks at direct children only, not at children of children.
bool holdsFilterScreen(const ui::ViewController& screen) {
  return std::any_of(screen.children().begin(), screen.children().end(), [](const auto& child) {
    return std::dynamic_pointer_cast<FilterViewController>(child) != nullptr;
  });
}

}  // namespace

// Has to run before vcInstanceFromStoryboard, which looks the storyboard up by the same name and
// gives null if it finds none.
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

// The tab index decides first and the stored service name second. With five tabs, index 2 gives
// the third tab's service, while index 5 is out of range and gives selectedServiceName, or nothing
// if that is empty.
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

std::string FilterViewController::currentServiceName() const { return selectedServiceKey().value_or(""); }

std::shared_ptr<FilterResultViewModel> FilterViewController::currentFilter() const {
  return FilterVCHelper::getFilterViewModelForCurrentService(currentServiceName());
}

// Only the selected service is examined; edits left under another service do not count.
bool FilterViewController::holdsUnsentInput() const {
  // Asking makes no state: a service without one holds no choice.
  const auto& sections = SearchResultsViewModel::FilterSections;
  const auto key = selectedServiceKey();
  const auto state = key ? sections.find(*key) : sections.end();
  if (state == sections.end() || !state->second) return false;
  const auto& modules = state->second->filtersResultArray;
  return std::any_of(modules.begin(), modules.end(),
                     [](const auto& module) { return module && editedNotApplied(*module); });
}

// A null filter removes the service's entry instead of storing a null one. With no service
// selected nothing is written, so no entry arises under an empty name.
void FilterViewController::setCurrentFilter(const std::shared_ptr<FilterResultViewModel>& filter) const {
  const auto key = selectedServiceKey();
  if (!key) return;
  if (filter) {
    SearchResultsViewModel::FilterSections[*key] = filter;
  } else {
    SearchResultsViewModel::FilterSections.erase(*key);
  }
}

// The scene: the bar strip with Back, Reset and Apply over its separator line, and the table.
void FilterViewController::loadView() {
  auto root = std::make_shared<ui::View>();
  auto bar = std::make_shared<ui::View>();
  const auto self = sharedAs<FilterViewController>();
  auto back = std::make_shared<ui::Button>();
  back->addTarget(self, &FilterViewController::didBackButtonPressed, ui::ControlEvent::touchUpInside);
  auto reset = std::make_shared<ui::Button>();
  reset->addTarget(self, &FilterViewController::reSetToDefault, ui::ControlEvent::touchUpInside);
  auto apply = std::make_shared<ui::Button>();
  apply->addTarget(self, &FilterViewController::didFilterButtonTapped, ui::ControlEvent::touchUpInside);
  for (const auto& button : {back, reset, apply}) bar->addSubview(button);
  auto line = std::make_shared<ui::View>();
  bar->addSubview(line);
  auto table = std::make_shared<ui::TableView>(ui::Rect(), ui::TableViewStyle::plain);
  root->addSubview(bar);
  root->addSubview(table);
  // The members below refer to these views weakly; the view tree set here keeps them alive. That
  // is why the other methods lock each one before use.
  setView(root);
  filterVCNavigationBarView = bar;
  backButton = back;
  resetButton = reset;
  applyButton = apply;
  navigationBarSeparatorLine = line;
  tableView = table;
}

void FilterViewController::viewDidLoad() {
  KSViewController::viewDidLoad();
  updateMultiPortalState();
  const auto background = ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor();
  view()->setBackgroundColor(background);
  const auto table = tableView.lock();
  if (table) table->setBackgroundColor(background);
  // As delegate of the back swipe, the panel decides in gestureRecognizerShouldBegin whether it
  // may start. The reference is weak, so the recognizer does not keep the panel alive.
  if (const auto navigation = chipNavigation()) {
    navigation->interactivePopGestureRecognizer()->setDelegate(
        std::weak_ptr<ui::GestureRecognizerDelegate>(sharedAs<FilterViewController>()));
  }
  // Above every sibling the search screen has, its dimming view included.
  view()->layer().zPosition = std::numeric_limits<double>::max();
  configurenavigationBar();
  // Everything after this concerns the table; the bar is already configured and does not depend on
  // it.
  if (!table) return;
  table->setKeyboardDismissMode(ui::ScrollViewKeyboardDismissMode::onDrag);
  table->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  table->setAllowsSelection(true);
  table->setScrollEnabled(true);
  table->setRowHeight(kFilterRowHeight);
  // Each name serves both as nib name and as the reuse identifier that viewForHeader and
  // cellForRow ask for, so a new kind of header or cell has to be added to these lists too.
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
  // Set after the registrations, because the table may ask for headers and cells once it has a
  // data source.
  table->setDataSource(self);
  table->setDelegate(self);
  // The callback holds the table weakly, so the notice this controller keeps does not prolong the
  // table's life.
  failureNotice_ = WidgetDataFailureNotice::make(table, [weak = std::weak_ptr(table)] {
    if (const auto shown = weak.lock()) shown->reloadData();
  });
  failureNotice_->update();
}

void FilterViewController::viewDidLayoutSubviews() {
  KSViewController::viewDidLayoutSubviews();
  const auto bounds = view()->bounds();
  if (const auto bar = filterVCNavigationBarView.lock()) {
    bar->setFrame({0, 0, bounds.width(), kNavigationBarHeight});
    const double third = bounds.width() / 3;
    if (const auto back = backButton.lock()) back->setFrame({0, 0, third, kNavigationBarHeight});
    if (const auto reset = resetButton.lock()) reset->setFrame({third, 0, third, kNavigationBarHeight});
    // Apply is inset within its third of the bar. At a width of 300 a third is 100, so the button
    // starts at 208 and is 84 wide, leaving 8 on either side.
    if (const auto apply = applyButton.lock())
      apply->setFrame({2 * third + 8, 10, third - 16, kNavigationBarHeight - 20});
    if (const auto line = navigationBarSeparatorLine.lock())
      line->setFrame({0, kNavigationBarHeight - 1, bounds.width(), 1});
  }
  // The table takes what is left under the bar. The height is clamped at 0, since a view lower
  // than the bar would otherwise give a negative one.
  if (const auto table = tableView.lock())
    table->setFrame(
        {0, kNavigationBarHeight, bounds.width(), std::max(0.0, bounds.height() - kNavigationBarHeight)});
}

void FilterViewController::viewDidDisappear(bool animated) {
  KSViewController::viewDidDisappear(animated);
  // The search screen under the panel stays its navigation controller's delegate.
  const auto navigation = chipNavigation();
  // The role is given up only if this panel holds it; clearing it regardless would take it from
  // the search screen. The cast brings the pointer to the delegate interface, so that both sides
  // compare the same base.
  if (navigation && navigation->delegate().get() == static_cast<ui::NavigationControllerDelegate*>(this))
    navigation->setDelegate({});
}

void FilterViewController::configurenavigationBar() {
  if (const auto line = navigationBarSeparatorLine.lock())
    line->setBackgroundColor(ColorConstants::Components::SeparatorLine::BackgroundColor());
  const auto back = backButton.lock();
  const auto reset = resetButton.lock();
  const auto apply = applyButton.lock();
  if (back) back->setTitle(I18NUtil::FilterVC::TitleBar::FiltersTitle());
  if (reset) reset->setTitle(I18NUtil::FilterVC::TitleBar::Reset());
  if (apply) apply->setTitle(" " + I18NUtil::FilterVC::TitleBar::Apply() + " ");
  const auto font = ThemeService::sharedInstance().theme()->headerTitleFont();
  const auto barColor = ColorConstants::Components::NavigationBar::BackgroundColor();
  for (const auto& button : {back, reset, apply}) {
    if (button) button->setTitleFont(font);
  }
  if (const auto bar = filterVCNavigationBarView.lock()) bar->setBackgroundColor(barColor);
  if (back) back->setTintColor(ui::Color::white());
  if (reset) reset->setTintColor(ui::Color::white());
  // Apply reverses the bar's look, a white ground tinted in the bar's colour, so a change of that
  // colour carries over to the button.
  if (apply) {
    apply->layer().cornerRadius = kApplyCornerRadius;
    apply->setBackgroundColor(ui::Color::white());
    apply->setTintColor(barColor);
  }
}

// The panel reaches the navigation controller through the screen that holds the filter button.
// Null means there is no button, no parent or no navigation, and the callers then skip their
// navigation work.
std::shared_ptr<ui::NavigationController> FilterViewController::chipNavigation() const {
  const auto parent = filterViewButton ? filterViewButton->parentVC() : nullptr;
  return parent ? parent->navigationController() : nullptr;
}

std::shared_ptr<ui::ViewController> FilterViewController::hostViewController() {
  if (const auto holder = view()->superview()) return getParentViewController(*holder);
  return parent();
}

// In a service with several portals the portal choice is the first module. numberOfSections and
// didSelectRow count on that position as well, so nothing may be inserted before it.
std::shared_ptr<DropDownFilterModule> FilterViewController::portalModule(
    const FilterResultViewModel& filter) const {
  if (!MultiPortalUtil::isMultiPortal(currentServiceName()) || filter.filtersResultArray.empty())
    return nullptr;
  return std::dynamic_pointer_cast<DropDownFilterModule>(filter.filtersResultArray.front());
}

// While the first portal option is selected, the portal module is the only section shown. Taking
// the minimum turns five modules into one section but leaves an empty list at none.
int FilterViewController::numberOfSections(ui::TableView&) {
  const auto filter = currentFilter();
  if (MultiPortalUtil::isMultiPortal(currentServiceName()) && filter->isMultiPortalSelected)
    return std::min(filter->filtersCount(), 1);
  return filter->filtersCount();
}

// Has to agree with cellForRow. An open module has one row per search result; a closed one has
// none, except a date module whose kind needs picked days, which has its summary row.
int FilterViewController::numberOfRows(ui::TableView&, int section) {
  const auto filter = currentFilter();
  auto* module = moduleAt(*filter, section);
  const auto options = optionList(module);
  if (!options) return 0;
  if (options->isExpanded) return static_cast<int>(options->searchResults.size());
  const auto* date = dynamic_cast<DateDropDownFilterModule*>(module);
  return date && picksDays(date->selection_DateType) ? 1 : 0;
}

std::shared_ptr<ui::TableViewCell> FilterViewController::cellForRow(ui::TableView& table,
                                                                    const ui::IndexPath& indexPath) {
  const auto filter = currentFilter();
  // A section without a module gets a blank cell, because the table may still ask for a path from
  // before a rebuild.
  if (!moduleAt(*filter, indexPath.section)) return std::make_shared<ui::TableViewCell>();
  const auto& module = filter->filtersResultArray[static_cast<std::size_t>(indexPath.section)];
  const auto list = std::dynamic_pointer_cast<DropDownFilterModule>(module);
  const auto date = std::dynamic_pointer_cast<DateDropDownFilterModule>(module);
  if (date && !date->isExpanded) {
    const auto row = std::dynamic_pointer_cast<FilterVCFooterView>(
        table.dequeueReusableCell(FilterVCFooterView::kReuseIdentifier, indexPath));
    row->section = indexPath.section;
    row->filterViewController = sharedAs<FilterViewController>();
    row->setFilterModule(date);
    return row;
  }
  if (!(list && list->isExpanded) && !date) return std::make_shared<ui::TableViewCell>();
  const auto row = std::dynamic_pointer_cast<FilterVCListView>(
      table.dequeueReusableCell(FilterVCListView::kReuseIdentifier, indexPath));
  row->indexPath = indexPath;
  // Rows are reused, so the kind left by an earlier date row has to be cleared. Otherwise a
  // drop-down option could hand a stale date kind to didSelectRow.
  row->dateType.reset();
  if (date && static_cast<std::size_t>(indexPath.row) < date->dateTypes.size()) {
    row->dateType = date->dateTypes[static_cast<std::size_t>(indexPath.row)];
  }
  row->setFilterModule(module);
  return row;
}

std::shared_ptr<ui::View> FilterViewController::viewForHeader(ui::TableView& table, int section) {
  const auto filter = currentFilter();
  if (!moduleAt(*filter, section)) return std::make_shared<ui::View>();
  const auto& module = filter->filtersResultArray[static_cast<std::size_t>(section)];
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
  if (!options) return std::make_shared<ui::View>();
  if (hasSearchField(*options)) {
    const auto header = std::dynamic_pointer_cast<FilterVCListViewTitleWithSearchBar>(
        table.dequeueReusableHeaderFooterView(FilterVCListViewTitleWithSearchBar::kReuseIdentifier));
    header->section = section;
    header->delegate = self;
    header->searchBar->setDelegate(self);
    // searchLater knows the module to search from this number alone. It is set each time the
    // header is handed out, because a reused header still carries its former section.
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

// Has to use the same test as viewForHeader, or a header with a search field would get the height
// of a plain title. Sections without an option list, check boxes among them, get the fixed height.
double FilterViewController::heightForHeader(ui::TableView&, int section) {
  const auto filter = currentFilter();
  const auto options = optionList(moduleAt(*filter, section));
  if (!options) return kFilterOtherHeaderHeight;
  return hasSearchField(*options) ? FilterVCListViewTitleWithSearchBar::kHeight
                                  : FilterVCListViewTitle::kHeight;
}

double FilterViewController::heightForRow(ui::TableView&, const ui::IndexPath&) { return kFilterRowHeight; }

// Settles the portal flag first, then hands the rest to a block on the main thread: recording the
// choice, closing the list and reloading. A row that is no longer visible or has no name changes
// nothing.
void FilterViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  // Only an option row with a name is a choice; the date summary row has its own tap.
  const auto row = std::dynamic_pointer_cast<FilterVCListView>(table.cellForRow(indexPath));
  const auto text = row ? row->NameLabel->text() : std::nullopt;
  if (!text) return;
  const auto filter = currentFilter();
  if (filter->isMultiPortalService) {
    if (indexPath.section == 0) {
      // Recognised by name: the option search may have put another portal in row 0.
      const auto* list = dynamic_cast<DropDownFilterModule*>(moduleAt(*filter, 0));
      filter->isMultiPortalSelected =
          list && !list->filtersBackUp.empty() && list->filtersBackUp.front() == *text;
      setCurrentFilter(filter);
    }
  } else {
    filter->isMultiPortalSelected = false;
    setCurrentFilter(filter);
  }
  // Done while the list is still open, as UpdateSearchResults does nothing for a closed one.
  UpdateSearchResults("", indexPath.section);
  // Name and date kind are copied into the block, since the row is reusable and may show another
  // option by the time the block runs.
  performUIUpdatesOnMain([self = sharedAs<FilterViewController>(), section = indexPath.section, name = *text,
                          kind = row->dateType] {
    const auto shown = self->tableView.lock();
    self->didDropTableViewCellSelected({section, 0}, name, shown, kind);
    self->changeDropDownStatus({section, 0}, false);
    self->reloadSectionLater(section);
    if (shown) shown->reloadData();
  });
}

void FilterViewController::reloadSectionLater(int section) {
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<FilterViewController>()), section] {
    const auto self = weak.lock();
    const auto table = self ? self->tableView.lock() : nullptr;
    // The choice that led here may have reduced the sections, for instance to the portal module
    // alone, and only a section the table still has can be reloaded.
    if (!table || section >= table->numberOfSections()) return;
    table->beginUpdates();
    table->reloadSections({section}, ui::TableViewRowAnimation::fade);
    table->endUpdates();
  });
}

// Closing also restores the full option list, so an earlier search does not narrow it when it is
// opened again; opening leaves searchResults alone. Only the data changes here, and the reload is
// up to the caller.
void FilterViewController::changeDropDownStatus(const ui::IndexPath& indexpath, bool changeTo) {
  const auto filter = currentFilter();
  const auto options = optionList(moduleAt(*filter, indexpath.section));
  if (!options) return;
  options->isExpanded = changeTo;
  if (!changeTo) options->searchResults = options->filtersBackUp;
}

// Walks the modules of the model, not the sections of the table, because the table may show just
// the portal section while other modules stand open behind it.
void FilterViewController::collapseExpandedModules() {
  const auto filter = currentFilter();
  for (int section = 0; section < filter->filtersCount(); ++section) {
    const auto options = optionList(moduleAt(*filter, section));
    if (options && options->isExpanded) changeDropDownStatus({section, 0}, false);
  }
}

// The module is looked up inside the block, so the toggle acts on its state at that moment. A
// header without an option list merely has its section reloaded.
void FilterViewController::TitleHeaderTapped(int section, ui::Point) {
  performUIUpdatesOnMain([self = sharedAs<FilterViewController>(), section] {
    const auto filter = self->currentFilter();
    const auto options = optionList(moduleAt(*filter, section));
    if (options && options->isExpanded) {
      self->changeDropDownStatus({section, 0}, false);
      self->reloadSectionLater(section);
      return;
    }
    if (options) options->isExpanded = true;
    self->reloadSectionLater(section);
  });
}

void FilterViewController::didStatusChangedIn(FilterVCCheckBox& checkBoxHeader) {
  const auto filter = currentFilter();
  auto* box = dynamic_cast<CheckBoxFilterModule*>(moduleAt(*filter, checkBoxHeader.section));
  if (!box) return;
  // Only the edited layer is written. currentDefaultStatus stays as it was, which is how
  // holdsUnsentInput recognises the tick as not yet applied. A box without a status counts as
  // cleared.
  box->selectionStatus = checkBoxHeader.checkBox->status().value_or(false);
  const auto listener = hostListener(&SearchKitEventListeners::getQuilloFilterActionListener);
  if (!listener) return;
  if (box->serverKey == "hasAtt") listener->didSelectSearchWithAttachment();
  if (box->serverKey == "hasFlg") listener->didSelectSearchWithFlag();
  if (box->serverKey == "hasResp") listener->didSelectSearchWithReply();
}

// Only reports the choice to the tracker and changes no module. Segment 0 is reported as
// "sorttime", any other value of the index as "sortrel".
void FilterViewController::didSortByFilterChangedfor(FilterVCSegmentedViewTitle& header) {
  const auto filter = currentFilter();
  if (!filter || !dynamic_cast<CheckBoxFilterModule*>(moduleAt(*filter, header.section))) return;
  const auto sortOption = header.SortBySelector->selectedSegmentIndex() == 0 ? "sorttime" : "sortrel";
  EventTracker::changeSortOption(sortOption, currentServiceName());
}

// The back swipe is refused while a filter panel is on the navigation stack, either as a screen of
// its own or as a child of one. Without a navigation controller there is nothing to protect and it
// may begin.
bool FilterViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer&) {
  const auto navigation = chipNavigation();
  if (!navigation) return true;
  // The chip embeds the panel in the search screen, so a stacked screen's children count too.
  return std::none_of(navigation->viewControllers().begin(), navigation->viewControllers().end(),
                      [](const auto& screen) {
                        return std::dynamic_pointer_cast<FilterViewController>(screen) ||
                               (screen && holdsFilterScreen(*screen));
                      });
}

// Narrows a module's options to the typed text and returns the row counts before and after, such
// as 12 and 3, so that searchLater can change the table's rows in step with the data. An empty
// result means nothing was changed: no such section, no options, or no search field showing.
std::optional<std::pair<int, int>> FilterViewController::UpdateSearchResults(const std::string& newString,
                                                                             int section) {
  const auto filter = currentFilter();
  if (section < 0 || static_cast<std::size_t>(section) >= filter->filtersResultArray.size())
    return std::nullopt;
  const auto options = optionList(filter->filtersResultArray[static_cast<std::size_t>(section)].get());
  if (!options || !hasSearchField(*options)) return std::nullopt;
  // Has to be read before the assignment: options refers to the module's own list, which
  // afterwards has the new size.
  const int oldCount = static_cast<int>(options->searchResults.size());
  options->searchResults = FilterSearchUtil::matchingOptions(options->filtersBackUp, newString);
  return std::pair{oldCount, static_cast<int>(options->searchResults.size())};
}

bool FilterViewController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                  const std::string& replacement) {
  // The field has not taken the edit yet, so the coming text is worked out on a copy. "abc" with
  // location 1, length 1 and replacement "x" becomes "axc".
  auto text = field.text();
  // Testing the location first keeps the subtraction from wrapping below zero, and no sum of
  // location and length is formed that could overflow. A range outside the text leaves the copy
  // unedited.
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
  // The field still holds its old text at this point, so the empty query is passed explicitly.
  searchLater(field, "");
  return true;
}

void FilterViewController::searchLater(ui::TextField& field, std::string query) {
  const auto* bar = dynamic_cast<FilterSearchBar*>(&field);
  // The screen sets the section whenever it hands the field out; a field without one searches nothing.
  if (!bar || !bar->section) return;
  // Both members are set before the query is moved into the block, since its content cannot be
  // relied on after the move.
  isSearchBarEmpty = query.empty();
  searchText = query;
  // The section is copied by value, because the bar sits in a reusable header and may be given
  // another section before the block runs.
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<FilterViewController>()), section = *bar->section,
                          query = std::move(query)] {
    const auto self = weak.lock();
    if (!self) return;
    const auto counts = self->UpdateSearchResults(query, section);
    // Only the rows are exchanged, so the header with the field being typed in stays in place.
    // Without counts the data did not change and the table is left alone.
    if (counts) reloadRowsInSection(self->tableView.lock(), section, counts->first, counts->second);
  });
}

}  // namespace searchkit
