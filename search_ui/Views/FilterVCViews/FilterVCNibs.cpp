/*
 * Makes the filter screen's views available by name without loading any layout file: each
 * registered entry is a function that builds a fresh view in code. registerFilterVCNibs has to run
 * before one of these names is looked up.
 */
#include "search_ui/Views/FilterVCViews/FilterVCNibs.h"

#include "platform/ui/NibRegistry.h"
#include "search_ui/Views/FilterVCViews/DatePickerView.h"
#include "search_ui/Views/FilterVCViews/FilterVCCheckBox.h"
#include "search_ui/Views/FilterVCViews/FilterVCFooterView.h"
#include "search_ui/Views/FilterVCViews/FilterVCListView.h"
#include "search_ui/Views/FilterVCViews/FilterVCListViewTitle.h"
#include "search_ui/Views/FilterVCViews/FilterVCListViewTitleWithSearchBar.h"
#include "search_ui/Views/FilterVCViews/FilterVCSegmentedView.h"
#include "search_ui/Views/FilterVCViews/FilterVCSegmentedViewTitle.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

// Kind needs a default constructor and a kReuseIdentifier, the same name its constructor gives to
// its base class. The owner passed to the function is ignored.
template <class Kind>
void registerView() {
  ui::NibRegistry::shared().registerNib(Kind::kReuseIdentifier, [](const std::shared_ptr<ui::Responder>&) {
    return std::vector<std::shared_ptr<ui::View>>{std::make_shared<Kind>()};
  });
}

}  // namespace

void registerFilterVCNibs() {
  registerView<FilterVCListViewTitle>();
  registerView<FilterVCListViewTitleWithSearchBar>();
  registerView<FilterVCListView>();
  registerView<FilterVCFooterView>();
  registerView<FilterVCCheckBox>();
  registerView<FilterVCSegmentedViewTitle>();
  registerView<FilterVCSegmentedView>();
  // The date sheet registers itself instead of going through the template.
  DatePickerView::registerNib();
}

}  // namespace searchkit
