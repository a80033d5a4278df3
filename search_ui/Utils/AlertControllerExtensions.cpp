/*
 * Lets a tap on the view around an alert close it, through a gesture recognizer that is added to
 * that view.
 */
#include "search_ui/Utils/AlertControllerExtensions.h"

#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

namespace searchkit {

namespace ui = platform::ui;

void addTapOnOutSideToDismiss(const std::shared_ptr<ui::AlertController>& alert) {
  // The alert must already be in a view when this is called; nothing is retried later.
  const auto superview = alert->view()->superview();
  if (!superview) return;
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // The weak reference keeps the recognizer from holding the alert alive; a tap after the alert is
  // gone does nothing.
  tap->addTarget([weak = std::weak_ptr(alert)](ui::GestureRecognizer&) {
    if (const auto shown = weak.lock()) shown->dismiss(true);
  });
  superview->addGestureRecognizer(tap);
}

}  // namespace searchkit
