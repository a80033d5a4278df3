#pragma once

namespace keyvant {

// The app's look for the analytics SDK's consent dialog.
class PVAnalyticsUserConsentScreenTheme {};

}  // namespace keyvant
