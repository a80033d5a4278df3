#pragma once

#include <memory>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"
#include "search_ui/Callouts/KSWKWebView.h"

namespace searchkit {

// Holds a callout web view filling it, and its own height constraint, which the cells set to the
// page's height. Both are made on first use; hold the container by a shared pointer.
class KSWKWebKitContainer : public platform::ui::View {
 public:
  static constexpr double kInitialHeight = 50;

  using View::View;

  void awakeFromNib() override;

  // The container's height equal to kInitialHeight until a cell measures the page.
  const std::shared_ptr<platform::ui::LayoutConstraint>& webViewHeightConstraint();
  const std::shared_ptr<KSWKWebView>& webView();

 private:
  std::shared_ptr<platform::ui::LayoutConstraint> webViewHeightConstraint_;
  std::shared_ptr<KSWKWebView> webView_;
};

}  // namespace searchkit
