#pragma once

#include "platform/foundation/URL.h"

namespace searchkit {

// Opens the address in the in-app browser, its bars in the framework's navigation-bar colour,
// over the screen on top of the key window; nothing when there is no such screen.
void openInSafariExtension(const platform::URL& url);

}  // namespace searchkit
