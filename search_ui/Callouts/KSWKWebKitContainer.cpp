/*
 * Wraps a web view in a container whose height is driven by one constraint. The web view and the
 * constraint are made by their accessors on first use, and `awakeFromNib` joins them: it pins the
 * web view to the four edges, so a change of the constraint's constant resizes the page with the
 * container.
 */
#include "search_ui/Callouts/KSWKWebKitContainer.h"

#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/ThemeService.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr auto kFlexibleWebSize = ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight;

}  // namespace

void KSWKWebKitContainer::awakeFromNib() {
  View::awakeFromNib();
  const auto& view = webView();
  addSubview(view);
  const auto& height = webViewHeightConstraint();
  height->setActive(true);
  addConstraint(height);
  setAutoresizingMask(kFlexibleWebSize);
  // The accessor gave the view a flexible mask; translated into constraints, it would compete with
  // the edge anchors below.
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({view->topAnchor().constraintEqualTo(topAnchor()),
                                  view->rightAnchor().constraintEqualTo(rightAnchor()),
                                  view->bottomAnchor().constraintEqualTo(bottomAnchor()),
                                  view->leftAnchor().constraintEqualTo(leftAnchor())});
}

// Returns the same constraint at each call, so a constant set before `awakeFromNib` survives it:
// waking activates that constraint and does not go back to 50.
const std::shared_ptr<ui::LayoutConstraint>& KSWKWebKitContainer::webViewHeightConstraint() {
  if (!webViewHeightConstraint_)
    webViewHeightConstraint_ = heightAnchor().constraintEqualToConstant(kInitialHeight);
  return webViewHeightConstraint_;
}

const std::shared_ptr<KSWKWebView>& KSWKWebKitContainer::webView() {
  if (webView_) return webView_;
  const auto theme = ThemeService::sharedInstance().theme();
  webView_ = std::make_shared<KSWKWebView>(bounds(), platform::web::WebViewConfiguration{});
  webView_->setAutoresizingMask(kFlexibleWebSize);
  const auto& scroll = webView_->scrollView();
  scroll->setContentMode(ui::ContentMode::left);
  // The page does not scroll inside the container, so whatever is taller than the height
  // constraint stays out of reach until the constant is raised.
  scroll->setScrollEnabled(false);
  scroll->setBounces(false);
  scroll->setShowsVerticalScrollIndicator(false);
  scroll->setShowsHorizontalScrollIndicator(false);
  scroll->setBackgroundColor(theme->viewBackGroundColor());
  webView_->setAllowsLinkPreview(true);
  webView_->setContentMode(ui::ContentMode::left);
  webView_->setBackgroundColor(theme->viewBackGroundColor());
  // The tint follows the host's configuration; without one the web view keeps the platform's.
  if (const auto config = KeloSearchKit::sharedInstance()->searchKitConfig()) {
    webView_->setTintColor(config->getSearchKitThemeColor());
  }
  webView_->setOpaque(false);
  return webView_;
}

}  // namespace searchkit
