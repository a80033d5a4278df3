#pragma once

namespace searchkit {

// How a portal's results are ordered.
enum class SortByType { time, relavance };

}  // namespace searchkit
