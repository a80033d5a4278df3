#pragma once

namespace searchkit {

// Which way the pages moved; the pager produces left, right and none.
enum class SwipeDirection { left, right, top, bottom, none };

}  // namespace searchkit
