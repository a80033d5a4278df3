/*
 * Picks the controller a document preview is presented over, asking the weakly held parent afresh
 * at each request.
 */
#include "search_ui/Callouts/KSDocumentInterationController.h"

#include "platform/ui/NavigationController.h"

namespace searchkit {

namespace ui = platform::ui;

KSDocumentInterationController::KSDocumentInterationController(std::weak_ptr<ui::ViewController> parentVC)
    : parentVC(std::move(parentVC)),
      alert(ui::AlertController::make(kLoadingTitle, kLoadingMessage, ui::AlertControllerStyle::alert)) {}

std::shared_ptr<ui::ViewController> KSDocumentInterationController::viewControllerForPreview(
    ui::DocumentInteractionController&) {
  const auto parent = parentVC.lock();
  // A parent that has gone, or was never given to the constructor, leaves nothing to present over:
  // the answer is null.
  if (!parent) return nullptr;
  if (auto navigation = parent->navigationController()) return navigation;
  return parent;
}

}  // namespace searchkit
