#pragma once

#include <string>

#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {

// The framework's entry to its snackbar.
class SnackbarUtils {
 public:
  // The snackbar itself is still to come: the message is only logged.
  static void showMessageWithDismiss(const std::string& msg) { SearchKitLogger::warningLog("Snackbar: " + msg); }
};

}  // namespace searchkit
