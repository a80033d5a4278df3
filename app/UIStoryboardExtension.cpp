/*
 * Picks the storyboard by the device's idiom, which is read on each call and not remembered.
 */
#include "app/UIStoryboardExtension.h"

#include "platform/ui/Application.h"

namespace keyvant {

std::optional<platform::ui::Storyboard> UIStoryboardExtension::currentStoryboard() {
  const bool pad =
      platform::ui::Application::shared().device().idiom == platform::ui::UserInterfaceIdiom::pad;
  return platform::ui::Storyboard::named(pad ? "PVIPad" : "Main");
}

}  // namespace keyvant
