#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace searchkit {

// The screen on top from `base`: through a navigation controller's visible screen, a tab bar's
// selected screen and what is presented; absent in, absent out.
std::shared_ptr<platform::ui::ViewController> topViewController(
    const std::shared_ptr<platform::ui::ViewController>& base);

// The screen that presents the store's product sheet and the in-app mail composer: the key
// window's navigation top, else what its root presents; none otherwise. Not `topViewController`.
std::shared_ptr<platform::ui::ViewController> topViewcontroller();

// Whether the app runs on a pad, where callouts, settings and actions take a pad's layout.
bool isPad();
// Whether the keyboard's own window is on screen.
bool isKeyboardPresented();
// Whether the app shares the screen: its delegate's window is not the screen's size; false
// without a delegate window.
bool isSplitOrSlideOver();

}  // namespace searchkit
