/*
 * Puts a message screen into the detail column of a split screen. Each condition that doesn't hold
 * ends the call silently, so callers get no sign of whether the message was shown.
 */
#include "search_ui/Navigation/KSSplitViewUtil.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SplitViewController.h"
#include "search_ui/Callouts/NoPreViewVC.h"

namespace searchkit {

namespace ui = platform::ui;

void KSSplitViewUtil::ShowDetailVC(const std::shared_ptr<ui::ViewController>& fromVC,
                                   const std::string& msg) {
  if (ui::Application::shared().traitCollection().userInterfaceIdiom != ui::UserInterfaceIdiom::pad) return;
  const auto split = fromVC ? fromVC->splitViewController() : nullptr;
  if (!split) return;
  const auto placeholder = NoPreViewVC::vcFromStoryBoard();
  if (!placeholder) return;
  // The message is set before the placeholder is wrapped and shown, so it is there when the view
  // appears.
  placeholder->message = msg;
  const auto navigation = ui::NavigationController::withRootViewController(placeholder);
  if (split->displayMode() == ui::SplitViewDisplayMode::allVisible)
    split->showDetailViewController(navigation);
}

}  // namespace searchkit
