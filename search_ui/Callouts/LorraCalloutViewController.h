#pragma once

#include <memory>

#include "search_ui/Callouts/WebBodyCalloutTable.h"

namespace searchkit {

// The callout of a wiki page: its header and body, without a more button.
class LorraCalloutViewController : public WebBodyCalloutTable {
 public:
  // The shared web callout scene taken over by this screen; none without it.
  static std::shared_ptr<LorraCalloutViewController> vcInstanceFromStoryboard() {
    return CalloutStoryboards::takeOver<WebViewCalloutViewController, LorraCalloutViewController>(kSceneName);
  }
};

}  // namespace searchkit
