/*
 * Keeps the one set of starting values that each new bar copies.
 */
#include "platform/ui/TabBar.h"

namespace platform::ui {

TabBar::Appearance& TabBar::appearance() {
  static Appearance shared;
  return shared;
}

void TabBar::resetAppearance() { appearance() = Appearance{}; }

}  // namespace platform::ui
