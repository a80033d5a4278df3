/*
 * Passes an inset of 2 and the colour white to the TabStripStyle constructor.
 */
#include "search_ui/SearchResultsTabLayout/PagerStyle.h"

namespace searchkit {
namespace {

constexpr double kPagerTabStripInset = 2;

}  // namespace

PagerStyle::PagerStyle() : TabStripStyle(kPagerTabStripInset, platform::ui::Color::white()) {}

}  // namespace searchkit
