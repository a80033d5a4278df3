#pragma once

namespace searchkit {

// Where the strip scrolls the selected tab to.
enum class SelectedBarAlignment { left, center, right, progressive };

}  // namespace searchkit
