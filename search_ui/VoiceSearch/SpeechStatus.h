#pragma once

namespace searchkit {

// ready: allowed to listen, not recording; recognizing: recording; unavailable: not allowed.
enum class SpeechStatus { ready, recognizing, unavailable };

}  // namespace searchkit
