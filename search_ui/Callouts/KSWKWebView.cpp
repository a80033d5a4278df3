/*
 * Decides copy, select all and share by the kit's setting at each call, leaving other actions to
 * the base class.
 */
#include "search_ui/Callouts/KSWKWebView.h"

#include "search_ui/KeloSearchKit.h"

namespace searchkit {

bool KSWKWebView::canPerformAction(const std::string& action) const {
  if (action == kCopyAction || action == kSelectAllAction || action == kShareAction) {
    return KeloSearchKit::sharedInstance()->isTextCopyEnabled();
  }
  return WebView::canPerformAction(action);
}

}  // namespace searchkit
