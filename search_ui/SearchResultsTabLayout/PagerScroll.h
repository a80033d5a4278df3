#pragma once

namespace searchkit {

// Whether a move of the indicator also scrolls the tab strip.
enum class PagerScroll { no, yes, scrollOnlyIfOutOfScreen };

}  // namespace searchkit
