#pragma once

#include <memory>

namespace platform::ui {
class Window;
}

namespace platform::web {

class WebAuthenticationSession;

// Tells a web authentication session which window to show its sheet over.
class WebAuthenticationPresentationContextProviding {
 public:
  virtual ~WebAuthenticationPresentationContextProviding() = default;

  virtual std::shared_ptr<ui::Window> presentationAnchor(WebAuthenticationSession& session) = 0;
};

}  // namespace platform::web
