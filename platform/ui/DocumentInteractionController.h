#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/URL.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

class DocumentInteractionController;

// Where a document's preview shows: the delegate names the screen that presents it.
class DocumentInteractionControllerDelegate {
 public:
  virtual ~DocumentInteractionControllerDelegate() = default;
  virtual std::shared_ptr<ViewController> viewControllerForPreview(
      DocumentInteractionController& controller) = 0;
};

// The system's preview of one local file. The preview is a screen titled by the file's name,
// presented on the screen the delegate names.
class DocumentInteractionController {
 public:
  explicit DocumentInteractionController(std::optional<URL> url = std::nullopt) : url_(std::move(url)) {}

  const std::optional<URL>& url() const { return url_; }
  void setURL(std::optional<URL> url) { url_ = std::move(url); }
  std::shared_ptr<DocumentInteractionControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<DocumentInteractionControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // False, and nothing shown, without a file, a delegate or a screen from it.
  bool presentPreview(bool animated);

 private:
  std::optional<URL> url_;
  std::weak_ptr<DocumentInteractionControllerDelegate> delegate_;
};

}  // namespace platform::ui
