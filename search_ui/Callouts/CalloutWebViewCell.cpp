#include "search_ui/Callouts/CalloutWebViewCell.h"

#include <nlohmann/json.hpp>
#include <variant>

#include "platform/ui/Application.h"
#include "platform/ui/NibRegistry.h"
#include "search_ui/Callouts/WebViewCalloutViewController.h"
#include "search_ui/Utils/ResponderExtensions.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
namespace web = platform::web;

constexpr double kBodyRowWidth = 375;
constexpr double kBodyRowHeight = 370;
constexpr const char* kReadyStateScript = "document.readyState";
constexpr const char* kScrollHeightScript = "document.body.scrollHeight";
const ui::IndexPath kHeaderRowPath{0, 0};

}  // namespace

void CalloutWebViewCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<CalloutWebViewCell>(ui::TableViewCellStyle::standard, kNibName);
    cell->setFrame(ui::Rect(0, 0, kBodyRowWidth, kBodyRowHeight));
    auto container = std::make_shared<KSWKWebKitContainer>(ui::Rect(0, 0, kBodyRowWidth, kBodyRowHeight));
    cell->contentView()->addSubview(container);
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
  const std::weak_ptr<KSWKWebView> page = container->webView();
  const auto weakSelf = std::weak_ptr<CalloutWebViewCell>(sharedAs<CalloutWebViewCell>());
  container->webView()->evaluateJavaScript(
      kReadyStateScript,
      [page, weakSelf](std::optional<web::WebView::ScriptResult> state, std::optional<platform::Error>) {
        const auto view = page.lock();
        if (!state || !view) return;
        view->evaluateJavaScript(
            kScrollHeightScript,
            [weakSelf](std::optional<web::WebView::ScriptResult> height, std::optional<platform::Error>) {
              const auto self = weakSelf.lock();
              // The measurement needs a number; anything else leaves the row as it was.
              if (!self || !height || !std::holds_alternative<double>(*height)) return;
              self->recordContentHeight(std::get<double>(*height));
            });
      });
}

void CalloutWebViewCell::recordContentHeight(double contentHeight) {
  const auto screen = std::dynamic_pointer_cast<WebViewCalloutViewController>(getParentViewController(*this));
  if (!screen || !screen->tableView) return;
  const auto& table = *screen->tableView;
  const auto header = screen->contentHeights.find(kHeaderRowPath);
  const double available = table.frame().height() -
                           (header != screen->contentHeights.end() ? header->second : kDefaultHeaderHeight);
  const double height =
      contentHeight < available && table.numberOfSections() <= 1 ? available : contentHeight;
  if (!indexPath) return;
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
  if (action.navigationType != web::WebNavigationType::linkActivated) {
    return handler(web::WebNavigationActionPolicy::allow);
  }
  handler(web::WebNavigationActionPolicy::cancel);
  const auto url = platform::URL::make(action.request.url());
  auto& application = ui::Application::shared();
  if (url && application.canOpenURL(*url)) application.open(*url, nlohmann::json::object());
}

}  // namespace searchkit
