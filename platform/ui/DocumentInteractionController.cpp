/*
 * Presents a bare screen titled with the file's name on whichever screen the delegate supplies.
 */
#include "platform/ui/DocumentInteractionController.h"

#include <filesystem>

namespace platform::ui {

bool DocumentInteractionController::presentPreview(bool animated) {
  // The locked pointer keeps the delegate alive until the preview has been presented.
  const auto delegate = delegate_.lock();
  if (!url_ || !delegate) return false;
  const auto presenter = delegate->viewControllerForPreview(*this);
  if (!presenter) return false;
  auto preview = std::make_shared<ViewController>();
  preview->setTitle(std::filesystem::path(url_->path()).filename().string());
  presenter->present(preview, animated);
  return true;
}

}  // namespace platform::ui
