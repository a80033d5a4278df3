// The filter screen's option choice, with the dependent lists it rebuilds, and the date range.
#include <limits>

#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Layer.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/WidgetData/VaultoEdition.h"
#include "search_client/Utils/Base10Integer.h"
#include "search_ui/Constants/FilterConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/Filters/FilterViewController.h"
#include "search_ui/Listeners/EventTracker.h"
#include "search_ui/Listeners/HelpaFilterActionListener.h"
#include "search_ui/Listeners/HostListener.h"
#include "search_ui/Listeners/LorraFilterActionListener.h"
#include "search_ui/Listeners/QuilloFilterActionListener.h"
#include "search_ui/Listeners/SalixFilterActionListener.h"
#include "search_ui/Listeners/ScriboFilterActionListener.h"
#include "search_ui/Listeners/TriboFilterActionListener.h"
#include "search_ui/Utils/DateUtils.h"
#include "search_ui/Views/FilterVCViews/DatePickerView.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Services = searchclient::KSClientServiceNameConstants;
using Titles = I18NUtil::FilterVC;

// The slide's duration and the sheet's height before it starts; the height it ends at is worked
// out from the screen in showDatePicker.
constexpr double kSheetSlideDuration = 0.3;
constexpr double kSheetStartHeight = 356;
// Request keys that datepickerfor writes into the module along with the days of a fixed range.
constexpr const char* kFromDateKey = "fromdate";
constexpr const char* kToDateKey = "todate";

// The host's listener of a module that no other module hangs on, chosen by its request key.
void tellOptionChosen(const std::string& serverKey, const std::string& service) {
  using L = SearchKitEventListeners;
  // The first matching key wins, and a key outside this chain tells no listener.
  if (serverKey == "deptId") {
    tellHostListener(&L::getHelpaFilterActionListener, [](auto& l) { l.didChangeHelpaDepartment(); });
  } else if (serverKey == "moduleName") {
    tellHostListener(&L::getSalixFilterActionListener, [](auto& l) { l.didChangeSalixModule(); });
  } else if (serverKey == "moduleId") {
    tellHostListener(&L::getHelpaFilterActionListener, [](auto& l) { l.didChangeHelpaModule(); });
  } else if (serverKey == "lorraId") {
    tellHostListener(&L::getLorraFilterActionListener, [](auto& l) { l.didChnageLorraPortal(); });
  } else if (serverKey == "ownerType") {
    tellHostListener(&L::getScriboFilterActionListener, [](auto& l) { l.didChangeOwnershipType(); });
  } else if (serverKey == "searchin") {
    // Several services share this key, so the service picks the listener; for Documents the choice
    // is reported as a file type change. Another service with this key tells nobody.
    if (service == Services::Tribo) {
      tellHostListener(&L::getTriboFilterActionListener, [](auto& l) { l.didChangeSearchInOption(); });
    } else if (service == Services::Documents) {
      tellHostListener(&L::getScriboFilterActionListener, [](auto& l) { l.didChangeFileType(); });
    } else if (service == Services::Quillo) {
      tellHostListener(&L::getQuilloFilterActionListener, [](auto& l) { l.didChangeSearchInOption(); });
    }
  } else if (serverKey == "triboId") {
    tellHostListener(&L::getTriboFilterActionListener, [](auto& l) { l.didChangeTriboPortal(); });
  } else if (serverKey == "folderId") {
    tellHostListener(&L::getQuilloFilterActionListener, [](auto& l) { l.didChangeFolder(); });
  } else if (serverKey == "labelId") {
    tellHostListener(&L::getQuilloFilterActionListener, [](auto& l) { l.didChangeTag(); });
  }
}

// The day a stored text names, else now.
std::int64_t openingDay(const std::optional<std::string>& stored, bool sameKind, std::int64_t now) {
  // A day stored for another date kind is not carried over. Text that can't be parsed falls back
  // to now as well, so the picker has a day to open on in every case.
  if (!sameKind || !stored) return now;
  return DateUtils::filterDateFromText(*stored).value_or(now);
}

}  // namespace

// Stores the tapped option in its module, then follows one of three paths: a date module goes
// through datepickerfor, a parent list has its dependents rebuilt, and any other list goes to
// tellOptionChosen. The module is found by the section of the index path.
void FilterViewController::didDropTableViewCellSelected(const ui::IndexPath& indexpath,
                                                        const std::string& selected_Filter,
                                                        const std::shared_ptr<ui::TableView>& table,
                                                        std::optional<DateFilterType> selectedDateType) {
  const auto filter = currentFilter();
  // The negative test must come before the cast below, which would turn -1 into a huge index.
  if (indexpath.section < 0 || indexpath.section >= filter->filtersCount()) return;
  const auto& module = filter->filtersResultArray[static_cast<std::size_t>(indexpath.section)];
  const auto service = filter->serviceName();
  if (const auto date = std::dynamic_pointer_cast<DateDropDownFilterModule>(module)) {
    // A tap on a date module that brings no date kind changes nothing.
    if (date->filterName != Titles::Date::dateModuleName() || !selectedDateType) return;
    // Read before the call, since datepickerfor overwrites selection_DateType; the old kind
    // decides whether the picker opens on the stored days.
    const auto previous = date->selection_DateType;
    datepickerfor(date, *selectedDateType, previous, service);
    date->selection_DateType = *selectedDateType;
    return;
  }
  const auto list = std::dynamic_pointer_cast<DropDownFilterModule>(module);
  // A tap that reached a list closed meanwhile is stale.
  if (!list || !list->isExpanded) return;
  // Name and key are both set before any rebuild or listener call below, so whoever reads the
  // module from there on finds the new choice.
  list->selectionValueName = selected_Filter;
  // A name with no pair gives an empty key instead of leaving the previous option's key beside the
  // new name. Using find also keeps the lookup from inserting an entry.
  const auto found = list->filterNameServerValuePairs.find(selected_Filter);
  list->selectionValueKey = found == list->filterNameServerValuePairs.end() ? std::string() : found->second;
  // This reference and title point into the module, which the local shared pointer keeps alive
  // even if a rebuild replaces entries of the filter's array.
  const auto& value = list->selectionValueKey;
  // Parents whose value is no number choose without rebuilding their dependents.
  const auto id = searchclient::Base10Integer::parse(value);
  const auto& title = list->filterName;
  using L = SearchKitEventListeners;
  using Mode = FilterResetMode;
  // Teams are a parent in every edition, locations only in the enterprise one; elsewhere a chosen
  // location drops to the last branch.
  const bool vaultoTeam = title == Titles::Vaulto::Modules::teams() ||
                          (title == Titles::Vaulto::Modules::locations() &&
                           FilterVCHelper::currentVaultoEdition() == searchclient::VaultoEdition::enterprise);
  // Title and service are tested together, so a module of another service that happens to have the
  // same title doesn't set off this rebuild.
  if (title == Titles::Quillo::Modules::account() && service == Services::Quillo) {
    // The rebuild call precedes the notice. The listener is told even when the value is no number
    // and the dependents stay as they were.
    if (id) FilterVCHelper::resetFoldersAndTagsForQuillo(filter, *id, selected_Filter, table, Mode::Default);
    tellHostListener(&L::getQuilloFilterActionListener, [](auto& l) { l.didChangeQuilloAccount(); });
  } else if (title == Titles::Helpa::Modules::portals() && service == Services::Helpa) {
    if (id) FilterVCHelper::reSetHelpaDepartmentAndModules(filter, *id, nullptr, Mode::Default);
    tellHostListener(&L::getHelpaFilterActionListener, [](auto& l) { l.didChangeHelpaPortal(); });
  } else if (title == Titles::Rereverov::Modules::orgs() && service == Services::Rereverov) {
    // This branch and the three after it rebuild without calling a host listener from here.
    if (id) FilterVCHelper::reSetRereverovModules(filter, *id, nullptr, Mode::Default);
  } else if (vaultoTeam && service == Services::Vaulto) {
    // Takes the key as text, so it runs for a value that is no number too, even an empty one.
    FilterVCHelper::reSetVaultoFolders(filter, value, nullptr, Mode::Default);
  } else if (list->serverKey == FilterConstants::Keys::LedgrFilterKeys::ORG_ID &&
             service == Services::Ledgr) {
    // Unlike the branches guarded by the id, this one rebuilds without a number too, passing -1 as
    // the organisation. The Billr branch does the same.
    FilterVCHelper::reSetLedgrModules(filter, id.value_or(-1), nullptr, Mode::Default);
  } else if (list->serverKey == FilterConstants::Keys::billrFilterKeys::ORG_ID &&
             service == Services::Billr) {
    FilterVCHelper::reSetBillrModules(filter, id.value_or(-1), nullptr, Mode::Default);
  } else {
    tellOptionChosen(list->serverKey, service);
  }
}

// Turns a date kind into a first and last day. Fixed kinds collect the pair in days and store it
// after the switch, while the two picker kinds leave it empty and let showDatePicker fill the
// module.
void FilterViewController::datepickerfor(const std::shared_ptr<DateDropDownFilterModule>& filterModule,
                                         DateFilterType newselectedFilterName,
                                         DateFilterType oldselectedFilterName,
                                         const std::string& serviceName) {
  if (!filterModule || filterModule->filterName != Titles::Date::dateModuleName()) return;
  // Fetched once, so a range of a single day has the same text at both ends.
  const auto today = DateUtils::today();
  std::optional<std::pair<std::string, std::string>> days;
  switch (newselectedFilterName) {
    case DateFilterType::allDays:
      // No limit is expressed by having no days at all, so both are cleared, whatever kind was
      // chosen before.
      filterModule->selection_FromDateValueKey.reset();
      filterModule->selection_ToDateValueKey.reset();
      break;
    case DateFilterType::today:
      days = {today, today};
      break;
    case DateFilterType::yesterDay:
      days = {DateUtils::yesterday(), DateUtils::yesterday()};
      break;
    case DateFilterType::last7Days:
      days = {DateUtils::last7thday(), today};
      break;
    case DateFilterType::thisMonth:
      days = {DateUtils::thisMonthFirstDay(), today};
      break;
    case DateFilterType::thisYear:
      days = {DateUtils::thisYearFirstDay(), today};
      break;
    case DateFilterType::specificDate:
      // The call returns once the sheet is added, without waiting for the user; the lines after
      // the switch therefore run while the picker is still open.
      showDatePicker(DateRequiredType::SpecificDate, filterModule, newselectedFilterName,
                     oldselectedFilterName);
      break;
    case DateFilterType::customRange:
      showDatePicker(DateRequiredType::CustomRange, filterModule, newselectedFilterName,
                     oldselectedFilterName);
      break;
  }
  filterModule->selection_DateType = newselectedFilterName;
  // Empty for all days and for the picker kinds, whose values set in the switch must not be
  // overwritten.
  if (days) {
    filterModule->fromDateServerKey = kFromDateKey;
    filterModule->toDateServerKey = kToDateKey;
    filterModule->selection_FromDateValueKey = days->first;
    filterModule->selection_ToDateValueKey = days->second;
  }
  // Only the custom range has an event of its own; a specific date is counted with the fixed
  // kinds. The event is sent even when no sheet could be shown.
  if (newselectedFilterName == DateFilterType::customRange) {
    EventTracker::selectCustomDateRangeOption(serviceName);
  } else {
    EventTracker::selectDateRangeOption(serviceName);
  }
}

// Prepares the module's days, then slides a picker sheet up from the bottom of the host's view,
// above a layer that blocks touches.
void FilterViewController::showDatePicker(DateRequiredType fortype,
                                          const std::shared_ptr<DateDropDownFilterModule>& filterModule,
                                          DateFilterType currentSelectionName,
                                          DateFilterType oldSlectionName) {
  const auto host = hostViewController();
  const auto hostView = host ? host->view() : nullptr;
  // Leaves before the stored days are touched when there is no view to show the sheet in.
  if (!filterModule || !hostView) return;
  const auto screen = ui::Application::shared().screenBounds();
  const double height = screen.height();
  const double width = screen.width();
  // On a screen 800 high and 390 wide the sheet is 800 * 0.5 - 50 = 350 high, so it rests at y
  // 450, with x 2 and width 386.
  const double sheetHeight = height * 0.5 - 50;
  // Choosing the same kind again reopens the picker on its stored days. Going from a custom range
  // to a specific date starts both days at now.
  const bool sameKind = currentSelectionName == oldSlectionName;
  const auto now = platform::Clock::current()->nowMilliseconds();
  const auto from = openingDay(filterModule->selection_FromDateValueKey, sameKind, now);
  const auto to = openingDay(filterModule->selection_ToDateValueKey, sameKind, now);
  // Written back before the user touches the picker, so the module holds the same days the sheet
  // opens with, also where a missing or unreadable text was replaced by now.
  filterModule->selection_FromDateValueKey = DateUtils::filterDateText(from);
  filterModule->selection_ToDateValueKey = DateUtils::filterDateText(to);
  const ui::Rect shown{2, height - sheetHeight, width - 4, sheetHeight};
  auto sheet = DatePickerView::make(shown, filterModule, from, to, 0, fortype);
  // Starts just below the bottom edge at full width; the animation then brings it to the resting
  // frame.
  sheet->setFrame({0, height, width, kSheetStartHeight});
  // The weak pointer keeps the animation from holding the sheet alive; if it is gone by then,
  // nothing moves.
  ui::View::animate(kSheetSlideDuration, [weakSheet = std::weak_ptr(sheet), shown] {
    if (const auto moving = weakSheet.lock()) moving->setFrame(shown);
  });
  sheet->setTag(DatePickerView::kTag);
  sheet->setAccessibilityIdentifier(DatePickerView::kIdentifier);
  // Clear, over the whole host: it takes every touch outside the sheet. It stands as high as the
  // sheet, just under it, so over every earlier sibling, the raised panel and its dimmed area too.
  auto overlay = std::make_shared<ui::View>(hostView->bounds());
  overlay->setAlpha(1);
  overlay->setBackgroundColor(ui::Color::clear());
  overlay->setTag(DatePickerView::kTouchBlockerTag);
  overlay->setAccessibilityIdentifier(DatePickerView::kTouchBlockerIdentifier);
  overlay->layer().zPosition = std::numeric_limits<double>::max();
  // The order matters: with equal z positions the later sibling lies on top, so adding the blocker
  // last would make it cover the sheet and swallow its touches.
  hostView->addSubview(overlay);
  hostView->addSubview(sheet);
}

}  // namespace searchkit
