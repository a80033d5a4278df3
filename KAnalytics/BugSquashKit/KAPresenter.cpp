/*
 * Finds the top-most presented screen and presents the given controller from it, with a popover
 * anchor set beforehand.
 */
#include "KAnalytics/BugSquashKit/KAPresenter.h"

#include "KAnalytics/BugSquashKit/KBugSquashKitUIApplication.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace kanalytics {

void KAPresenter::showAlert(const std::shared_ptr<platform::ui::ViewController>& alert,
                            std::function<void()> completion) {
  const auto top = KBugSquashKitUIApplication::topPresentedViewController();
  // Without a screen the completion is dropped, so callers cannot count on it running.
  if (!top) return;
  const auto view = top->view();
  auto& anchor = alert->popoverPresentationController();
  anchor.sourceView = view;
  // An empty rectangle marks a point: a view of 320 by 480 gives (160, 480).
  anchor.sourceRect = {{view->bounds().size.width / 2, view->bounds().size.height}, {0, 0}};
  anchor.permittedArrowDirections = platform::ui::PopoverArrowDirection::down;
  top->present(alert, true, std::move(completion));
}

}  // namespace kanalytics
