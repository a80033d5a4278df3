/*
 * Fills the closing row of the results when the cell wakes: the label goes into the content view,
 * the separator is pushed out of the row, and the text is put between two rules.
 */
#include "search_ui/SearchResults/EndOfResultsTableViewCell.h"

#include "search_ui/Constants/I18NUtil.h"

namespace searchkit {
namespace {

// Far enough right that the separator lies outside the row.
constexpr double kSeparatorOutside = 1000;
constexpr const char* kRule = "---";

}  // namespace

EndOfResultsTableViewCell::EndOfResultsTableViewCell()
    : TableViewCell(platform::ui::TableViewCellStyle::standard, kReuseIdentifier) {}

void EndOfResultsTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // The label is made along with the cell, so it exists before any waking.
  keepIn(endOfResultLabel, *contentView());
  setSeparatorInset({0, kSeparatorOutside, 0, 0});
  endOfResultLabel->setText(std::string(kRule) +
                            I18NUtil::localised("searchsdk_end_of_result_message", "--- End of Search Results ---") +
                            kRule);
}

}  // namespace searchkit
