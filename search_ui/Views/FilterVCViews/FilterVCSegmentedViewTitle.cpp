/*
 * Shows a section title beside a two-way sort control and reports changes of the control. The
 * constructor places both views, awakeFromNib gives them titles, colours and the change handler,
 * and sortbyChanged passes the header to the delegate. The section title's text and the module are
 * set from outside.
 */
#include "search_ui/Views/FilterVCViews/FilterVCSegmentedViewTitle.h"

#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Views/FilterVCViews/FilterVCViewStyle.h"
#include "search_ui/Views/FilterVCViews/SegmentedHeaderDelegate.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

}  // namespace

FilterVCSegmentedViewTitle::FilterVCSegmentedViewTitle()
    : TableViewHeaderFooterView(kReuseIdentifier),
      SortBySelector(std::make_shared<ui::SegmentedControl>()),
      sectionTitle(std::make_shared<KSTitleLabel>(ui::Rect(16, 13, 120, 24))) {
  setFrame({0, 0, 300, 50});
  // The control ends at 284, which leaves the same margin of 16 on the right as the title has on
  // the left.
  SortBySelector->setFrame({140, 10, 144, 30});
  contentView()->addSubview(sectionTitle);
  contentView()->addSubview(SortBySelector);
}

void FilterVCSegmentedViewTitle::awakeFromNib() {
  TableViewHeaderFooterView::awakeFromNib();
  const auto theme = ThemeService::sharedInstance().theme();
  SortBySelector->setTintColor(theme->searchKitThemeColor());
  // Segment 0 is time and 1 is relevance; code that reads the selected index depends on this
  // order.
  SortBySelector->setTitle(I18NUtil::FilterVC::Sort::sortByTime(), 0);
  SortBySelector->setTitle(I18NUtil::FilterVC::Sort::sortByRelevance(), 1);
  ui::TextAttributes normal;
  normal.font = theme->titleFont();
  SortBySelector->setTitleTextAttributes(normal, ui::ControlState::normal);
  contentView()->setBackgroundColor(FilterVCViewStyle::headerBackground());
  sectionTitle->setBackgroundColor(FilterVCViewStyle::headerBackground());
  // Connected here and not in the constructor, where the header has no shared owner yet.
  SortBySelector->addTarget(sharedAs<FilterVCSegmentedViewTitle>(),
                            &FilterVCSegmentedViewTitle::sortbyChanged, ui::ControlEvent::valueChanged);
}

void FilterVCSegmentedViewTitle::sortbyChanged() {
  // The listener gets the header itself and can read the control, section and module from it;
  // nothing is stored here.
  if (const auto listener = delegate.lock()) listener->didSortByFilterChangedfor(*this);
}

}  // namespace searchkit
