/*
 * Draws the part that both list title headers have in common: a title, the chosen value under it
 * and an arrow. A subclass supplies the bar behind the title, awakeFromNib colours the views and
 * attaches the tap, and setFilterModule fills them from a list or date module. A tap only informs
 * the delegate; the arrow turns when a module with a changed isExpanded is set again.
 */
#include "search_ui/Views/FilterVCViews/FilterVCTitleHeader.h"

#include "platform/ui/TapGestureRecognizer.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Views/FilterVCViews/FilterSelectionDelegate.h"
#include "search_ui/Views/FilterVCViews/FilterVCViewStyle.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kTitleHeaderWidth = 300;
// A drop-down with this choice has nothing to choose from.
constexpr const char* kEmptyChoice = "Empty";

}  // namespace

// The bands stack from the top: title 0 to 47, a line at 47, the chosen value 48 to 98, a line at
// 98. The height must therefore be at least 99; the subclasses pass 100 and 150. titleBar() is
// pure virtual and cannot be called from this constructor, so each subclass inserts its own bar.
FilterVCTitleHeader::FilterVCTitleHeader(std::string reuseIdentifier, double height)
    : TableViewHeaderFooterView(std::move(reuseIdentifier)),
      activityIndicator(std::make_shared<ui::ActivityIndicatorView>()),
      selectedFilterName(std::make_shared<KSLargeSubtitleLabel>(ui::Rect(16, 13, 220, 24))),
      dropAndUpArrowImage(std::make_shared<ui::ImageView>(ui::Rect(kTitleHeaderWidth - 46, 2, 46, 46))),
      sectionTitle(std::make_shared<KSTitleLabel>(ui::Rect(16, 12, 240, 24))),
      selectedFilterView(std::make_shared<ui::View>(ui::Rect(0, 48, kTitleHeaderWidth, 50))),
      separatorLine1(std::make_shared<ui::View>(ui::Rect(0, 47, kTitleHeaderWidth, 1))),
      separatorLine2(std::make_shared<ui::View>(ui::Rect(0, 98, kTitleHeaderWidth, 1))) {
  setFrame({0, 0, kTitleHeaderWidth, height});
  activityIndicator->setFrame({kTitleHeaderWidth - 40, 12, 24, 24});
  selectedFilterView->setAccessibilityIdentifier("selectedFilterView");
  selectedFilterView->addSubview(selectedFilterName);
  selectedFilterView->addSubview(dropAndUpArrowImage);
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           sectionTitle, activityIndicator, selectedFilterView, separatorLine1, separatorLine2}) {
    contentView()->addSubview(view);
  }
}

void FilterVCTitleHeader::awakeFromNib() {
  TableViewHeaderFooterView::awakeFromNib();
  sectionTitle->setBackgroundColor(FilterVCViewStyle::headerBackground());
  // By now the whole object is built, so the call reaches the subclass's bar.
  titleBar().setBackgroundColor(FilterVCViewStyle::headerBackground());
  separatorLine1->setBackgroundColor(FilterVCViewStyle::separator());
  separatorLine2->setBackgroundColor(FilterVCViewStyle::separator());
  selectedFilterView->setBackgroundColor(ThemeService::sharedInstance().theme()->viewBackGroundColor());
  activityIndicator->setHidden(true);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(sharedAs<FilterVCTitleHeader>(), &FilterVCTitleHeader::didTapHeader);
  // The tap sits on the value area alone, so touching the title or a search field below it does
  // not report a header tap.
  selectedFilterView->addGestureRecognizer(tap);
}

void FilterVCTitleHeader::prepareForReuse() {
  TableViewHeaderFooterView::prepareForReuse();
  // Otherwise a spinner left showing for one section would appear in the next one that reuses the
  // header.
  activityIndicator->setHidden(true);
}

void FilterVCTitleHeader::setFilterModule(std::shared_ptr<FilterModule> module) {
  filterModule_ = std::move(module);
  const auto theme = ThemeService::sharedInstance().theme();
  // These defaults serve a module of another kind or none: the texts stay, and the arrow is shown
  // pointing down.
  bool expanded = false;
  bool hasChoice = true;
  if (const auto list = std::dynamic_pointer_cast<DropDownFilterModule>(filterModule_)) {
    sectionTitle->setText(list->filterName);
    sectionTitle->setTextColor(theme->titleColor());
    selectedFilterName->setText(list->selectionValueName);
    // The accent marks a filter that has been changed: with the default "All", a choice of "All"
    // gets the subtitle colour and "Red" the accent.
    selectedFilterName->setTextColor(list->selectionValueName != list->defaultSelectionValueName
                                         ? FilterVCViewStyle::accent()
                                         : theme->subTitleColor());
    expanded = list->isExpanded;
    // Only a list can lose its arrow; a date module keeps hasChoice true. The tap still reaches
    // the delegate when the arrow is hidden.
    hasChoice = list->selectionValueName != kEmptyChoice;
  } else if (const auto date = std::dynamic_pointer_cast<DateDropDownFilterModule>(filterModule_)) {
    sectionTitle->setText(date->filterName);
    sectionTitle->setTextColor(theme->titleColor());
    selectedFilterName->setText(displayValue(date->selection_DateType));
    selectedFilterName->setTextColor(date->selection_DateType != date->defaultSelection_DateType
                                         ? FilterVCViewStyle::accent()
                                         : theme->subTitleColor());
    expanded = date->isExpanded;
  }
  dropAndUpArrowImage->setImage(FilterVCViewStyle::arrow(expanded));
  dropAndUpArrowImage->setTintColor(FilterVCViewStyle::accent());
  // Set on every call, because a reused header may still have its arrow hidden by an earlier
  // module.
  dropAndUpArrowImage->setHidden(!hasChoice);
}

void FilterVCTitleHeader::didTapHeader() {
  // The point is the header's own origin in its superview, not the place that was touched.
  if (const auto listener = delegate.lock()) listener->TitleHeaderTapped(section, frame().origin);
}

}  // namespace searchkit
