#pragma once

#include "search_ui/Base/KSViewController.h"

namespace searchkit {

// The help-article callout. The callout screens are still to come: its retry sends nothing yet.
class HelpPagesCalloutVC : public KSViewController {
 public:
  // Sends the screen's callout request again.
  virtual void retryForCalloutRequest() {}
};

}  // namespace searchkit
