/*
 * Builds a table row around a web view and turns the loaded page's measured height into the row's
 * height. The nib closure makes the cell with its container, awakeFromNib() makes the cell the web
 * view's navigation delegate, and didFinish() starts the measurement. The result goes through
 * recordContentHeight() to the enclosing screen, whose table then asks for its heights again.
 */
#include "search_ui/Callouts/CalloutWebViewCell.h"

#include "platform/ui/NibRegistry.h"
#include "search_ui/Callouts/WebViewCalloutViewController.h"
#include "search_ui/Utils/ResponderExtensions.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "search_ui/Utils/WebViewExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
namespace web = platform::web;

constexpr double kBodyRowWidth = 375;
constexpr double kBodyRowHeight = 370;

}  // namespace

void CalloutWebViewCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<CalloutWebViewCell>(ui::TableViewCellStyle::standard, kNibName);
    cell->setFrame(ui::Rect(0, 0, kBodyRowWidth, kBodyRowHeight));
    auto container = std::make_shared<KSWKWebKitContainer>(ui::Rect(0, 0, kBodyRowWidth, kBodyRowHeight));
    cell->contentView()->addSubview(container);
    // The member is weak: the content view, which has just taken the container as a subview, is
    // what keeps it alive.
    cell->webViewContainer = container;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void CalloutWebViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (const auto container = webViewContainer.lock()) {
    container->webView()->setNavigationDelegate(
        std::static_pointer_cast<web::WebNavigationDelegate>(sharedAs<CalloutWebViewCell>()));
  }
}

void CalloutWebViewCell::didFinish(web::WebView& webView, const web::WebNavigation&) {
  webView.setNeedsDisplay();
  const auto container = webViewContainer.lock();
  if (!container) return;
  // The callback holds the cell weakly, so a row released before the height arrives is not kept
  // alive and its height is dropped.
  measurePageHeight(
      container->webView(),
      [weakSelf = std::weak_ptr<CalloutWebViewCell>(sharedAs<CalloutWebViewCell>())](double height) {
        if (const auto self = weakSelf.lock()) self->recordContentHeight(height);
      });
}

void CalloutWebViewCell::recordContentHeight(double contentHeight) {
  const auto screen = std::dynamic_pointer_cast<WebViewCalloutViewController>(getParentViewController(*this));
  if (!screen || !screen->tableView) return;
  const double available = screen->availableBodyHeight();
  // A short page is stretched to the free space only when the table has at most one section. With
  // 500 available, a page 300 high gives 500 in a lone section but 300 beside a second one; a page
  // 800 high gives 800 either way.
  const double height =
      contentHeight < available && screen->tableView->numberOfSections() <= 1 ? available : contentHeight;
  if (!indexPath) return;
  // Stored before the empty update pair, which makes the table ask for row heights again; the
  // other way round it would measure with the old value.
  screen->contentHeights[*indexPath] = height;
  screen->tableView->beginUpdates();
  screen->tableView->endUpdates();
}

void CalloutWebViewCell::didFailProvisionalNavigation(web::WebView&, const web::WebNavigation&,
                                                      const platform::Error& error) {
  SearchKitLogger::debugLog("CalloutWebView Loading Failed: " + error.localizedDescription());
}

void CalloutWebViewCell::decidePolicyFor(web::WebView&, const web::WebNavigationAction& action,
                                         PolicyHandler handler) {
  decideCalloutNavigationPolicy(action, handler);
}

}  // namespace searchkit
