#pragma once

#include <memory>

#include "search_ui/Base/KSViewController.h"
#include "search_ui/Callouts/CalloutVCData.h"

namespace searchkit {

// The help-article callout. The callout screens are still to come: its retry sends nothing yet.
class HelpPagesCalloutVC : public KSViewController {
 public:
  // Sends the screen's callout request again.
  virtual void retryForCalloutRequest() {}

  static std::shared_ptr<HelpPagesCalloutVC> vcInstanceFromStoryboard() { return std::make_shared<HelpPagesCalloutVC>(); }
  std::shared_ptr<ResultViewModel> helpPageResultItem;
  std::shared_ptr<CalloutVCData> calloutVCData;
};

}  // namespace searchkit
