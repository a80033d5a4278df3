/*
 * Builds a screen with one centred label, wrapping over as many lines as it needs, and fills it
 * once the view has loaded.
 */
#include "search_ui/Callouts/NoPreViewVC.h"

#include "search_ui/Callouts/CalloutStoryboards.h"

namespace searchkit {

namespace ui = platform::ui;

std::shared_ptr<NoPreViewVC> NoPreViewVC::vcFromStoryBoard() {
  return CalloutStoryboards::sharedScene<NoPreViewVC>("NoPreViewVC");
}

void NoPreViewVC::loadView() {
  KSViewController::loadView();
  const auto root = view();
  auto label = std::make_shared<ui::Label>(root->bounds());
  label->setNumberOfLines(0);
  label->setTextAlignment(ui::TextAlignment::center);
  root->addSubview(label);
  registerOutlet("messageLabel", label);
  messageLabel = label;
}

// The text is copied at this moment, so message has to be set before the view loads; a later
// change does not reach the label by itself.
void NoPreViewVC::viewDidLoad() {
  KSViewController::viewDidLoad();
  if (const auto label = messageLabel.lock()) label->setText(message);
}

}  // namespace searchkit
