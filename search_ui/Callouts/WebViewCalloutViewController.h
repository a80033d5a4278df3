#pragma once

#include <memory>

#include "platform/ui/TableView.h"
#include "search_ui/Base/KSViewController.h"

namespace searchkit {

// The web callout of a tapped result. The callout screens are still to come: its retry sends nothing yet.
class WebViewCalloutViewController : public KSViewController {
 public:
  // Carries the error view.
  std::shared_ptr<platform::ui::TableView> tableView = std::make_shared<platform::ui::TableView>();

  // Sends the screen's callout request again.
  virtual void retryForCalloutRequest() {}
};

}  // namespace searchkit
