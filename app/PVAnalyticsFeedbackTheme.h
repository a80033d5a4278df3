#pragma once

namespace keyvant {

// The app's look for the analytics SDK's feedback form.
class PVAnalyticsFeedbackTheme {};

}  // namespace keyvant
