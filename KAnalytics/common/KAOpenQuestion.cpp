/*
 * Tells whether a question's screen is still out through a weak pointer, so a destroyed screen
 * counts as gone.
 */
#include "KAnalytics/common/KAOpenQuestion.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace kanalytics {

bool KAOpenQuestion::isOut() const {
  const auto screen = screen_.lock();
  if (!screen) return false;
  if (!shown_) return true;
  // Looks without loading the view; a shown screen with no presenter and no window has left.
  const auto view = screen->viewIfLoaded();
  return screen->presentingViewController() || (view && view->window());
}

void KAOpenQuestion::noteOut(const std::shared_ptr<platform::ui::ViewController>& screen) {
  screen_ = screen;
  shown_ = false;
}

void KAOpenQuestion::noteShown(const std::shared_ptr<platform::ui::ViewController>& screen) {
  if (screen_.lock() == screen) shown_ = true;
}

void KAOpenQuestion::reset() {
  open_ = false;
  screen_.reset();
  shown_ = false;
}

}  // namespace kanalytics
