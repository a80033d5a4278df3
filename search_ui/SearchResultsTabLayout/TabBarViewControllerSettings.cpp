/*
 * Gives the results screen's strip the shared tab look, with its own side inset and the
 * non-selected title colour.
 */
#include "search_ui/SearchResultsTabLayout/TabBarViewControllerSettings.h"

#include "search_ui/Constants/ColorConstants.h"

namespace searchkit {
namespace {

constexpr double kResultsTabStripInset = 8;

}  // namespace

TabBarViewControllerSettings::Style::Style()
    : TabStripStyle(kResultsTabStripInset, ColorConstants::ResultVC::TabBarView::NonSelectedCellTextColor()) {
}

}  // namespace searchkit
