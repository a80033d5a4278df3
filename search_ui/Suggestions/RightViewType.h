#pragma once

namespace searchkit {

// The query bar's right-hand control.
enum class RightViewType { clearButton, voiceSearch };

}  // namespace searchkit
