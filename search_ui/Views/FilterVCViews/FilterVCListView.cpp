/*
 * Shows one option of a list or date filter and marks it when it is the chosen one. The screen
 * sets indexPath and then the module; setFilterModule looks the row up in the module's
 * searchResults, writes the text and compares it with the chosen value. Reuse clears the tick,
 * while the text colour is reset with each list or date module.
 */
#include "search_ui/Views/FilterVCViews/FilterVCListView.h"

#include <string>
#include <vector>

#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ViewExtensions.h"
#include "search_ui/Views/FilterVCViews/FilterVCViewStyle.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

// The listed option at the row, or the empty text for a row the list no longer has (a refresh
// may shorten it while the table still shows the old rows).
std::string optionAt(const std::vector<std::string>& options, int row) {
  // With three options, rows 0 to 2 give their text, while 3 and -1 give the empty text.
  return row >= 0 && static_cast<std::size_t>(row) < options.size() ? options[static_cast<std::size_t>(row)]
                                                                    : std::string();
}

}  // namespace

FilterVCListView::FilterVCListView()
    : TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier),
      NameLabel(std::make_shared<KSLargeSubtitleLabel>(ui::Rect(16, 8, 220, 24))),
      SelectionImage(std::make_shared<ui::ImageView>(ui::Rect(244, 0, 56, 40))),
      tickIcon(FilterVCViewStyle::tick()) {
  setFrame({0, 0, 300, 40});
  contentView()->addSubview(NameLabel);
  contentView()->addSubview(SelectionImage);
}

void FilterVCListView::awakeFromNib() {
  TableViewCell::awakeFromNib();
  setBackgroundColor(ThemeService::sharedInstance().theme()->viewBackGroundColor());
  setSelectionStyle(ui::TableViewCellSelectionStyle::standard);
  auto pressed = std::make_shared<ui::View>();
  pressed->setBackgroundColor(ColorConstants::SettingsVC::SelectedServiceTableBGColor());
  setSelectedBackgroundView(pressed);
}

// setFilterModule sets a tick but does not take one away, so without this a recycled row that was
// once chosen would show its tick beside another option.
void FilterVCListView::prepareForReuse() {
  TableViewCell::prepareForReuse();
  SelectionImage->setImage(nullptr);
  removeImageSubviews(*SelectionImage);
}

void FilterVCListView::setFilterModule(std::shared_ptr<FilterModule> module) {
  filterModule_ = std::move(module);
  const auto theme = ThemeService::sharedInstance().theme();
  std::string chosen;
  if (const auto list = std::dynamic_pointer_cast<DropDownFilterModule>(filterModule_)) {
    if (indexPath) NameLabel->setText(optionAt(list->searchResults, indexPath->row));
    chosen = list->selectionValueName;
  } else if (const auto date = std::dynamic_pointer_cast<DateDropDownFilterModule>(filterModule_)) {
    if (indexPath) NameLabel->setText(optionAt(date->searchResults, indexPath->row));
    setBackgroundColor(theme->viewBackGroundColor());
    chosen = displayValue(date->selection_DateType);
  } else {
    // Any other module, or none, leaves the row's text and colours untouched.
    return;
  }
  NameLabel->setTextColor(theme->subTitleColor());
  // The choice is matched by text, not by position, so the tick follows an option that moves: if
  // "Blue" goes from row 4 to row 1, row 1 is ticked. For dates this needs displayValue to spell
  // the type just as searchResults does.
  if (NameLabel->text() == chosen) {
    NameLabel->setTextColor(FilterVCViewStyle::accent());
    SelectionImage->setImage(tickIcon);
    SelectionImage->setTintColor(FilterVCViewStyle::accent());
  }
}

}  // namespace searchkit
