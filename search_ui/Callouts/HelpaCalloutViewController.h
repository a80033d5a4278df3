#pragma once

#include <memory>

#include "platform/ui/BarButtonItem.h"
#include "search_ui/Callouts/WebBodyCalloutTable.h"

namespace searchkit {

// The callout of a help-desk ticket or solution: its header and body, and for a ticket the more
// button with the row's quick actions.
class HelpaCalloutViewController : public WebBodyCalloutTable {
 public:
  static constexpr std::int64_t kTicketModule = 1;

  // The shared web callout scene taken over by this screen; none without it.
  static std::shared_ptr<HelpaCalloutViewController> vcInstanceFromStoryboard() {
    return CalloutStoryboards::takeOver<WebViewCalloutViewController, HelpaCalloutViewController>(kSceneName);
  }

  void viewWillAppear(bool animated) override;
  // The row's quick actions, last first and without opening in the same app, at `sender`;
  // nothing without the tapped row or its results list.
  virtual void moreButtonPressedHandler(platform::ui::BarButtonItem& sender);
};

}  // namespace searchkit
