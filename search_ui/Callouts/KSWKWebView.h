#pragma once

#include <string>

#include "platform/web/WebView.h"

namespace searchkit {

// The web view of callout bodies: its text can be copied, selected and shared only while the
// facade allows text copy.
class KSWKWebView : public platform::web::WebView {
 public:
  using WebView::WebView;

  bool canBecomeFirstResponder() const override { return true; }
  bool canPerformAction(const std::string& action) const override;
};

}  // namespace searchkit
