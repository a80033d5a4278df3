/*
 * Shows an on/off filter as a table header and turns a tap into a flip of its box. The constructor
 * places the label and the box, awakeFromNib adds the colours and the tap, and setFilterModule
 * fills both from the module. A tap changes the box alone and then hands the header to the
 * delegate, so the box and the module differ until the module is changed too.
 */
#include "search_ui/Views/FilterVCViews/FilterVCCheckBox.h"

#include "platform/ui/TapGestureRecognizer.h"
#include "search_ui/Filters/CheckBoxFilterModule.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Views/FilterVCViews/CheckBoxDelegate.h"
#include "search_ui/Views/FilterVCViews/FilterVCViewStyle.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

}  // namespace

FilterVCCheckBox::FilterVCCheckBox()
    : TableViewHeaderFooterView(kReuseIdentifier),
      name(std::make_shared<KSTitleLabel>(ui::Rect(16, 13, 220, 24))),
      checkBox(std::make_shared<CheckBox>(ui::Rect(260, 15, 20, 20))) {
  setFrame({0, 0, 300, 50});
  contentView()->addSubview(name);
  contentView()->addSubview(checkBox);
}

void FilterVCCheckBox::awakeFromNib() {
  TableViewHeaderFooterView::awakeFromNib();
  contentView()->setBackgroundColor(FilterVCViewStyle::headerBackground());
  name->setBackgroundColor(FilterVCViewStyle::headerBackground());
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(sharedAs<FilterVCCheckBox>(), &FilterVCCheckBox::didCheckBoxtapped);
  addGestureRecognizer(tap);
}

// A null module is stored as well, but the label and box keep what the previous module gave them.
void FilterVCCheckBox::setFilterModule(std::shared_ptr<CheckBoxFilterModule> module) {
  filterModule_ = std::move(module);
  if (!filterModule_) return;
  name->setTextColor(ThemeService::sharedInstance().theme()->titleColor());
  name->setText(filterModule_->filterName);
  checkBox->setStatus(filterModule_->selectionStatus);
}

void FilterVCCheckBox::didCheckBoxtapped() {
  // A header drawn without a module has no status to invert.
  const auto status = checkBox->status();
  // Tests for a missing status, not an unchecked one: a status holding false passes and becomes
  // true.
  if (!status) return;
  checkBox->setStatus(!*status);
  if (const auto listener = delegate.lock()) listener->didStatusChangedIn(*this);
}

}  // namespace searchkit
