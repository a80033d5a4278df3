#pragma once

namespace keyvant {

// The app's look for the navigation bars of the analytics SDK's screens.
class PVAnalyticsTheme {};

}  // namespace keyvant
