/*
 * Runs a date sheet on two pairs of days: a committed pair and a temporary pair that follows the
 * wheel. make() fills the sheet through setup() and starts listening for device turns. Turning the
 * wheel changes the temporary pair and the segment titles; Done copies that pair into the
 * committed one, and Cancel copies the committed one back. Both end in close(), which writes the
 * texts into the shared module before it redraws the filter screen and removes the sheet.
 */
#include "search_ui/Views/FilterVCViews/DatePickerView.h"

#include <limits>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TableView.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/FilterViewController.h"
#include "search_ui/Utils/DateUtils.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ResponderExtensions.h"
#include "search_ui/Utils/StringExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr int kFromSegment = 0;
constexpr int kToSegment = 1;
constexpr const char* kShownDatePattern = "MMM-dd-yyyy";

std::int64_t sheetNow() { return platform::Clock::current()->nowMilliseconds(); }

std::string segmentTitle(const std::string& label, std::int64_t date) {
  return label + " : " + DateUtils::cachedFormatter(kShownDatePattern)->string(date);
}

}  // namespace

// The clock is read once and the other three days copy fromDate_, so all four start equal. This
// relies on fromDate_ being declared before them, as members are initialised in the order of
// declaration.
DatePickerView::DatePickerView(ui::Rect frame)
    : NibView(frame),
      fromDate_(sheetNow()),
      toDate_(fromDate_),
      tempFromDate_(fromDate_),
      tempToDate_(fromDate_) {}

DatePickerView::~DatePickerView() { ui::Application::shared().endGeneratingDeviceOrientationNotifications(); }

std::shared_ptr<DatePickerView> DatePickerView::make(ui::Rect frame,
                                                     std::shared_ptr<DateDropDownFilterModule> filtermodule,
                                                     std::int64_t fromdate, std::int64_t todate,
                                                     int fromToselectedIndex,
                                                     DateRequiredType datePickertype) {
  auto sheet = NibView::make<DatePickerView>(frame);
  // The largest z position draws the sheet above its siblings, whatever order they were added in.
  sheet->layer().zPosition = std::numeric_limits<double>::max();
  // setup() writes to the segments and the picker, so these outlets must be in place before it
  // runs.
  sheet->setup(fromdate, todate, fromToselectedIndex, std::move(filtermodule), datePickertype);
  sheet->makeRoundedCorner();
  auto cancel = I18NUtil::SaveSearchDialog::CancelButtonName();
  removeUpperCaseExcepFirstChar(cancel);
  sheet->cancelButton->setTitle(cancel);
  sheet->doneButton->setTitle(I18NUtil::FilterVC::TitleBar::Apply());
  const auto card = ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor();
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           sheet->datePicker, sheet->HeaderView, sheet->separatorLine1, sheet->separatorLine2, sheet}) {
    view->setBackgroundColor(card);
  }
  // The destructor makes the matching end call, so orientation notifications are requested for as
  // long as this sheet lives.
  ui::Application::shared().beginGeneratingDeviceOrientationNotifications();
  // The handler holds the sheet weakly, so that waiting for a turn does not keep a closed sheet
  // alive.
  sheet->orientationObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
      ui::Application::kDeviceOrientationDidChangeNotification, nullptr,
      [weak = std::weak_ptr(sheet)](const platform::Notification&) {
        if (const auto self = weak.lock()) self->orientationChanged();
      });
  return sheet;
}

void DatePickerView::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>& owner) {
    auto content = std::make_shared<ui::View>(ui::Rect(0, 0, 370, 356));
    const auto sheet = std::dynamic_pointer_cast<DatePickerView>(owner);
    // An owner of another class gets the bare content view, with no outlets and no actions.
    if (!sheet) return std::vector<std::shared_ptr<ui::View>>{content};
    // The parts fill the 370 by 356 content from top to bottom: the header ends at 44, the
    // segments lie from 53 to 85, and the picker starts at 94 and, being 262 high, ends at 356.
    sheet->HeaderView = std::make_shared<ui::View>(ui::Rect(0, 0, 370, 44));
    sheet->cancelButton = std::make_shared<ui::Button>(ui::Rect(8, 4, 90, 36));
    sheet->doneButton = std::make_shared<ui::Button>(ui::Rect(272, 4, 90, 36));
    sheet->separatorLine1 = std::make_shared<ui::View>(ui::Rect(0, 44, 370, 1));
    // These titles are placeholders: setup() replaces both with a label and a day.
    sheet->fromAndToDateControll =
        std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"From", "To"});
    sheet->fromAndToDateControll->setFrame({16, 53, 338, 32});
    sheet->separatorLine2 = std::make_shared<ui::View>(ui::Rect(0, 93, 370, 1));
    sheet->datePicker = std::make_shared<ui::DatePicker>();
    sheet->datePicker->setFrame({0, 94, 370, 262});
    sheet->HeaderView->addSubview(sheet->cancelButton);
    sheet->HeaderView->addSubview(sheet->doneButton);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             sheet->HeaderView, sheet->separatorLine1, sheet->fromAndToDateControll, sheet->separatorLine2,
             sheet->datePicker}) {
      content->addSubview(view);
    }
    sheet->doneButton->addTarget(sheet, &DatePickerView::didOkButtonTapped, ui::ControlEvent::touchUpInside);
    sheet->cancelButton->addTarget(sheet, &DatePickerView::didCancelTapped, ui::ControlEvent::touchUpInside);
    sheet->datePicker->addTarget(sheet, &DatePickerView::didDateChangedInDatePicker,
                                 ui::ControlEvent::valueChanged);
    sheet->fromAndToDateControll->addTarget(sheet, &DatePickerView::fromAndToSelectionChanged,
                                            ui::ControlEvent::valueChanged);
    return std::vector<std::shared_ptr<ui::View>>{content};
  });
}

// Commits the day and brings the temporary one and the wheel along. The wheel moves whichever tab
// is selected, so setup() calls showFromTab() or showToTab() afterwards to put it right.
void DatePickerView::setFromDate(std::int64_t date) {
  fromDate_ = date;
  setTempFromDate(date);
  datePicker->setDate(date);
}

void DatePickerView::setToDate(std::int64_t date) {
  toDate_ = date;
  setTempToDate(date);
  datePicker->setDate(date);
}

void DatePickerView::setTempFromDate(std::int64_t date) {
  tempFromDate_ = date;
  // With a single day the to-day follows the from-day. setTempToDate() does not call back, so this
  // cannot loop.
  if (datePickerType == DateRequiredType::SpecificDate) setTempToDate(date);
  fromAndToDateControll->setTitle(segmentTitle(I18NUtil::FilterVC::Date::from(), date), kFromSegment);
}

void DatePickerView::setTempToDate(std::int64_t date) {
  tempToDate_ = date;
  fromAndToDateControll->setTitle(segmentTitle(I18NUtil::FilterVC::Date::to(), date), kToSegment);
}

void DatePickerView::orientationChanged() { didCancelTapped(); }

void DatePickerView::makeRoundedCorner() {
  auto& sheetLayer = layer();
  sheetLayer.cornerRadius = 8;
  sheetLayer.borderWidth = 2;
  sheetLayer.borderColor = ColorConstants::Components::SeparatorLine::BackgroundColor();
  sheetLayer.masksToBounds = true;
  setClipsToBounds(true);
  sheetLayer.shadowOffset = {0, 1};
  sheetLayer.shadowColor = ui::Color::black();
  sheetLayer.shadowRadius = 5;
  sheetLayer.shadowOpacity = 0.25;
}

void DatePickerView::traitCollectionDidChange(const ui::TraitCollection& previous) {
  NibView::traitCollectionDidChange(previous);
  // Runs the whole set-up again so that the border colour is assigned anew for the changed
  // appearance.
  makeRoundedCorner();
}

void DatePickerView::setup(std::int64_t fromdate, std::int64_t todate, int fromtoSelectedIndex,
                           std::shared_ptr<DateDropDownFilterModule> filtermodule,
                           DateRequiredType datePickertype) {
  filterModule = std::move(filtermodule);
  // Must be set before the days below, because setTempFromDate() reads it to decide whether the
  // to-day follows.
  datePickerType = datePickertype;
  const bool range = datePickerType == DateRequiredType::CustomRange;
  fromAndToDateControll->setUserInteractionEnabled(range);
  // The requested tab counts only for a range; a single day stays on the from segment, which the
  // user cannot leave as the control is disabled.
  fromAndToDateControll->setSelectedSegmentIndex(range ? fromtoSelectedIndex : kFromSegment);
  datePicker->setDatePickerMode(ui::DatePickerMode::date);
  datePicker->setMaximumDate(sheetNow());
  setFromDate(fromdate);
  setToDate(todate);
  if (range && fromAndToDateControll->selectedSegmentIndex() == kToSegment) {
    showToTab();
  } else {
    // A range limits the from-day to the chosen to-day, a single day only to today.
    showFromTab(range ? tempToDate_ : sheetNow());
  }
}

// Lifts the lower limit that showToTab() may have left, as otherwise the wheel could not go back
// before the current from-day. With days 5 and 12 of a month in a range, this tab offers
// everything up to 12.
void DatePickerView::showFromTab(std::int64_t latest) {
  datePicker->setMinimumDate(std::nullopt);
  datePicker->setMaximumDate(latest);
  datePicker->setDate(tempFromDate_);
}

// Keeps the range in order from the other side: with a from-day of 5, the wheel runs from 5 to
// today. The limits are set before the day, so the picker takes it under this tab's limits and not
// the other's.
void DatePickerView::showToTab() {
  datePicker->setMaximumDate(sheetNow());
  datePicker->setMinimumDate(tempFromDate_);
  datePicker->setDate(tempToDate_);
}

void DatePickerView::fromAndToSelectionChanged() {
  if (fromAndToDateControll->selectedSegmentIndex() == kToSegment) {
    showToTab();
  } else {
    showFromTab(tempToDate_);
  }
}

// Only the temporary days change here, so that Cancel still has the committed ones to return to.
void DatePickerView::didDateChangedInDatePicker() {
  if (fromAndToDateControll->selectedSegmentIndex() == kToSegment) {
    setTempToDate(datePicker->date());
  } else {
    setTempFromDate(datePicker->date());
  }
}

void DatePickerView::didOkButtonTapped() {
  // The order matters for a single day: this call also sets the temporary to-day to the same day,
  // and the next line then commits it.
  setFromDate(tempFromDate_);
  setToDate(tempToDate_);
  const auto from = DateUtils::filterDateText(fromDate_);
  // A single day is written as both ends of the range, so the module receives two equal texts.
  close(from, datePickerType == DateRequiredType::CustomRange ? DateUtils::filterDateText(toDate_) : from);
}

void DatePickerView::didCancelTapped() {
  // The from-day goes first, because for a single day it overwrites the temporary to-day, which
  // the next line then restores. If a range opened with 3 and 7 and the wheel moved the 7 to 9,
  // the texts written are those of 3 and 7.
  setTempFromDate(fromDate_);
  setTempToDate(toDate_);
  const auto from = DateUtils::filterDateText(tempFromDate_);
  close(from,
        datePickerType == DateRequiredType::CustomRange ? DateUtils::filterDateText(tempToDate_) : from);
}

void DatePickerView::close(const std::string& fromText, const std::string& toText) {
  // The closure owns the sheet and copies of the texts, so they last until it has run, even when
  // the sheet leaves its superview inside it.
  performUIUpdatesOnMain([self = sharedAs<DatePickerView>(), fromText, toText] {
    if (self->filterModule) {
      self->filterModule->fromDateServerKey = "fromdate";
      self->filterModule->toDateServerKey = "todate";
      self->filterModule->selection_FromDateValueKey = fromText;
      self->filterModule->selection_ToDateValueKey = toText;
    }
    // The screen and the siblings are looked up through the sheet's place in the view tree, so the
    // sheet itself may be removed only at the very end.
    const auto host = getParentViewController(*self);
    // Without its screen the blocker is still the sheet's sibling.
    const auto container = host ? host->view() : self->superview();
    if (container) {
      // A copy of the list, because removing the blocker changes the container's own list during
      // the loop.
      const auto subviews = container->subviews();
      for (const auto& view : subviews) {
        // The panel the sheet was opened from lies beside it, whichever screen embeds the panel.
        if (const auto filterScreen =
                std::dynamic_pointer_cast<FilterViewController>(view->owningViewController())) {
          // Gives the filter screen its touches back. The table is held weakly and may be gone, in
          // which case there is nothing to redraw; the module already has its new texts by now.
          filterScreen->view()->setUserInteractionEnabled(true);
          if (const auto table = filterScreen->tableView.lock()) table->reloadData();
        }
        if (view->tag() == kTouchBlockerTag) view->removeFromSuperview();
      }
    }
    self->removeFromSuperview();
  });
}

}  // namespace searchkit
