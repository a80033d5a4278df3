#pragma once

#include <memory>
#include <optional>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"
#include "platform/web/WebViewDelegates.h"
#include "search_ui/Callouts/KSWKWebKitContainer.h"

namespace searchkit {

// The body row of a web callout: an HTML page in a web view that the row measures once it has
// loaded, giving the height to its screen (the first WebViewCalloutViewController up the responder
// chain) under `indexPath`. Links tapped in the page never navigate inside it: the application
// opens them when it can. Main thread only.
class CalloutWebViewCell : public platform::ui::TableViewCell, public platform::web::WebNavigationDelegate {
 public:
  static constexpr const char* kNibName = "CalloutWebViewCell";

  using TableViewCell::TableViewCell;

  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  void awakeFromNib() override;

  std::weak_ptr<KSWKWebKitContainer> webViewContainer;
  // Set by the screen; no height is recorded without it.
  std::optional<platform::ui::IndexPath> indexPath;

  void didFinish(platform::web::WebView& webView, const platform::web::WebNavigation& navigation) override;
  void didFailProvisionalNavigation(platform::web::WebView& webView,
                                    const platform::web::WebNavigation& navigation,
                                    const platform::Error& error) override;
  void decidePolicyFor(platform::web::WebView& webView, const platform::web::WebNavigationAction& action,
                       PolicyHandler handler) override;

 private:
  // The screen's row height for a page `contentHeight` high.
  void recordContentHeight(double contentHeight);
};

}  // namespace searchkit
