#pragma once

namespace keyvant {

// The app's look for the analytics SDK's privacy settings screen.
class PVAnalyticsSettingsTheme {};

}  // namespace keyvant
