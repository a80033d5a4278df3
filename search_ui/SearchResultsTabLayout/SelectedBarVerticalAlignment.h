#pragma once

namespace searchkit {

// The selection indicator's shape and vertical place.
enum class SelectedBarVerticalAlignment { fill, top, middle, bottom };

}  // namespace searchkit
