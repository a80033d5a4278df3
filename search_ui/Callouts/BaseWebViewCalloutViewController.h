#pragma once

#include "search_ui/Callouts/AbstractCalloutViewController.h"
#include "search_ui/Utils/ActivityIndicatorUtils.h"

namespace platform::web {
class WebView;
}

namespace searchkit {

// The base of the web-view callouts: a loading spinner that the concrete screen places and that
// goes away once its web view has loaded.
class BaseWebViewCalloutViewController : public AbstractCalloutViewController {
 public:
  ActivityIndicatorUtils activityIndicator;

  void webViewDidStartLoad(platform::web::WebView&) {}
  void webViewDidFinishLoad(platform::web::WebView&) {
    activityIndicator.activityIndicator->stopAnimating();
    activityIndicator.container->removeFromSuperview();
  }
};

}  // namespace searchkit
