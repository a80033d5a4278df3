/*
 * Shows a web page inside a table row and fits the row's height to it. Waking from the nib builds
 * the web view and pins it to the container, whose height constraint then sizes both. Once a page
 * has loaded, its measured height comes back through a callback, goes into that constraint and
 * into the screen's record of heights, and the table is made to lay out again. The screen and the
 * index path should be set before the page finishes: without the screen only the constraint
 * changes, and without the path no height is recorded.
 */
#include "search_ui/Callouts/NewCalloutWebView.h"

#include <vector>

#include "platform/ui/NibRegistry.h"
#include "platform/ui/ScrollView.h"
#include "search_ui/Callouts/WebViewCalloutViewController.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "search_ui/Utils/WebViewExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
namespace web = platform::web;

constexpr double kSpareBodyWidth = 375;
constexpr double kSpareBodyHeight = WebViewCalloutViewController::kBodyRowStartHeight;

}  // namespace

// The cell holds the container and its height constraint weakly. The container lives on as a
// subview and the constraint by being active, so both steps must come before the builder returns
// and drops its own pointers.
void NewCalloutWebView::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<NewCalloutWebView>(ui::TableViewCellStyle::standard, kNibName);
    cell->setFrame(ui::Rect(0, 0, kSpareBodyWidth, kSpareBodyHeight));
    auto container = std::make_shared<ui::View>(ui::Rect(0, 0, kSpareBodyWidth, kSpareBodyHeight));
    cell->contentView()->addSubview(container);
    auto height = container->heightAnchor().constraintEqualToConstant(kSpareBodyHeight);
    ui::LayoutConstraint::activate({height});
    cell->webViewContainer = container;
    cell->webViewHeightContraint = height;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void NewCalloutWebView::awakeFromNib() {
  TableViewCell::awakeFromNib();
  configureCell();
}

// The cell hands itself out as both delegates, so it must already be owned by a shared pointer; a
// constructor could not call this. Without a container the web view is still set up, but it is put
// into no view.
void NewCalloutWebView::configureCell() {
  const auto container = webViewContainer.lock();
  const double height = container ? container->frame().height() : 0;
  CalloutWebView =
      std::make_shared<KSWKWebView>(ui::Rect(0, 0, frame().width(), height), web::WebViewConfiguration{});
  // Leaves the layout to the constraints below; constraints derived from the frame would compete
  // with them.
  CalloutWebView->setTranslatesAutoresizingMaskIntoConstraints(false);
  const auto shown = CalloutWebView->frame();
  CalloutWebView->setFrame(ui::Rect(shown.origin, CalloutWebView->sizeThatFits(shown.size)));
  CalloutWebView->setAllowsLinkPreview(true);
  CalloutWebView->setOpaque(false);
  CalloutWebView->setBackgroundColor(ui::Color::clear());
  const auto self = sharedAs<NewCalloutWebView>();
  CalloutWebView->setNavigationDelegate(std::static_pointer_cast<web::WebNavigationDelegate>(self));
  CalloutWebView->setUIDelegate(std::static_pointer_cast<web::WebUIDelegate>(self));
  const auto& scroll = CalloutWebView->scrollView();
  scroll->setScrollEnabled(true);
  scroll->setBounces(false);
  scroll->setShowsVerticalScrollIndicator(false);
  scroll->setShowsHorizontalScrollIndicator(false);
  if (!container) return;
  // Behind whatever else the container shows.
  container->insertSubview(CalloutWebView, 0);
  // Edges and height all follow the container, so a change to webViewHeightContraint alone resizes
  // the page as well.
  ui::LayoutConstraint::activate(
      {CalloutWebView->topAnchor().constraintEqualTo(container->topAnchor()),
       CalloutWebView->rightAnchor().constraintEqualTo(container->rightAnchor()),
       CalloutWebView->leftAnchor().constraintEqualTo(container->leftAnchor()),
       CalloutWebView->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
       CalloutWebView->heightAnchor().constraintEqualTo(container->heightAnchor())});
}

// The callback holds the cell weakly, so a measurement that arrives after the cell is gone is
// dropped.
void NewCalloutWebView::didFinish(web::WebView&, const web::WebNavigation&) {
  measurePageHeight(
      CalloutWebView,
      [weakSelf = std::weak_ptr<NewCalloutWebView>(sharedAs<NewCalloutWebView>())](double height) {
        if (const auto self = weakSelf.lock()) self->recordContentHeight(height);
      });
}

void NewCalloutWebView::recordContentHeight(double contentHeight) {
  const auto constraint = webViewHeightContraint.lock();
  const auto parent = parentVC.lock();
  if (!parent) {
    if (constraint) constraint->setConstant(contentHeight + kHeightPadding);
    return;
  }
  const double available = parent->availableBodyHeight();
  // A page is stretched only if its fitting height is below the room available and the table has
  // at most one section. With 500 available and a page of 300, one section gives 500 to both the
  // constraint and the record; two sections give 320 to the constraint and 300 to the record,
  // which leaves the padding out.
  const bool fillsScreen = CalloutWebView->sizeThatFits(ui::Size()).height < available &&
                           parent->tableView->numberOfSections() <= 1;
  if (constraint) constraint->setConstant(fillsScreen ? available : contentHeight + kHeightPadding);
  if (indexPath) parent->contentHeights[*indexPath] = fillsScreen ? available : contentHeight;
  // The empty update reloads no row; it makes the table take up the new heights, so it has to
  // follow the lines that store them.
  parent->tableView->beginUpdates();
  parent->tableView->endUpdates();
}

// A failed load is only logged, and the row keeps the height it had.
void NewCalloutWebView::didFail(web::WebView&, const web::WebNavigation&, const platform::Error& error) {
  SearchKitLogger::debugLog("Error in WKWebView : " + error.localizedDescription());
}

void NewCalloutWebView::decidePolicyFor(web::WebView&, const web::WebNavigationAction& action,
                                        PolicyHandler handler) {
  decideCalloutNavigationPolicy(action, handler);
}

}  // namespace searchkit
