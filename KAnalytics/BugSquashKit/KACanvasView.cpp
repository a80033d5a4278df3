/*
 * Tells the canvas's delegate, while one still exists, about each added subview.
 */
#include "KAnalytics/BugSquashKit/KACanvasView.h"

namespace kanalytics {

void KACanvasView::didAddSubview(const std::shared_ptr<platform::ui::View>&) {
  if (auto delegate = delegate_.lock()) delegate->subviewChanged();
}

}  // namespace kanalytics
