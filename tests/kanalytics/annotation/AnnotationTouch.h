#pragma once

#include <memory>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/View.h"

namespace kanalytics::testing {

// The view's own pan recogniser.
inline std::shared_ptr<platform::ui::PanGestureRecognizer> panOf(const platform::ui::View& view) {
  for (const auto& recognizer : view.gestureRecognizers()) {
    if (auto pan = std::dynamic_pointer_cast<platform::ui::PanGestureRecognizer>(recognizer)) return pan;
  }
  return nullptr;
}

// Moves the view's pan to `state` with the finger at `point` of `root` (the top of the tree).
inline void pan(const std::shared_ptr<platform::ui::View>& view, const platform::ui::View& root,
                platform::ui::Point point, platform::ui::GestureRecognizerState state,
                platform::ui::Point translation = {}) {
  auto recognizer = panOf(*view);
  recognizer->receiveTouch(view, root.convertToWindow(point));
  recognizer->setTranslation(translation);
  recognizer->setState(state);
}

}  // namespace kanalytics::testing
