#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace searchkit {

class SearchSettingsActionListener;

// The signed-in user's id as the settings key it: absent when it does not read as a decimal 64-bit
// number, so that no stand-in number mixes one user's settings with another's.
std::optional<std::int64_t> settingsUserKuid();
// The host's settings listener, looked up anew for each event; none without a registry or listener.
std::shared_ptr<SearchSettingsActionListener> searchSettingsListener();
// Pops, animated, the navigation stack of the host screen the facade keeps; nothing without one.
void popHostScreenStack();

}  // namespace searchkit
