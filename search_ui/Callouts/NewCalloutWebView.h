#pragma once

#include <memory>
#include <optional>

#include "platform/ui/IndexPath.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableViewCell.h"
#include "platform/web/WebViewDelegates.h"
#include "search_ui/Callouts/KSWKWebView.h"

namespace searchkit {

class WebViewCalloutViewController;

// A second body row of the web callouts, registered by their tables and built by none: its web
// view fills its container, and once the page has loaded the row takes the page's height, or the
// rest of a one-section screen for a short page. Links never navigate inside it. Main thread.
class NewCalloutWebView : public platform::ui::TableViewCell,
                          public platform::web::WebNavigationDelegate,
                          public platform::web::WebUIDelegate {
 public:
  static constexpr const char* kNibName = "NewCalloutWebView";
  // Added to the page's height for the web view's own margins.
  static constexpr double kHeightPadding = 20;

  using TableViewCell::TableViewCell;

  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  std::weak_ptr<platform::ui::LayoutConstraint> webViewHeightContraint;
  // A plain web view until configureCell() puts the real one in the container.
  std::shared_ptr<KSWKWebView> CalloutWebView = std::make_shared<KSWKWebView>();
  std::weak_ptr<platform::ui::View> webViewContainer;
  // Held weakly: the screen keeps the cell, and the cell must not keep the screen.
  std::weak_ptr<WebViewCalloutViewController> parentVC;
  std::optional<platform::ui::IndexPath> indexPath;

  void awakeFromNib() override;
  virtual void configureCell();

  void didFinish(platform::web::WebView& webView, const platform::web::WebNavigation& navigation) override;
  void didFail(platform::web::WebView& webView, const platform::web::WebNavigation& navigation,
               const platform::Error& error) override;
  void decidePolicyFor(platform::web::WebView& webView, const platform::web::WebNavigationAction& action,
                       PolicyHandler handler) override;

 private:
  void recordContentHeight(double contentHeight);
};

}  // namespace searchkit
