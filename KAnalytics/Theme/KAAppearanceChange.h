#pragma once

#include "platform/ui/TraitCollection.h"

namespace kanalytics {

class KAThemeObject;

// A themed screen's step when its traits change: from system 13, when the light or dark
// appearance differs from `previous`, the theme hears of it first.
class KAAppearanceChange {
 public:
  // True when the screen applies its theme again.
  static bool notify(KAThemeObject* theme, const platform::ui::TraitCollection& previous,
                     const platform::ui::TraitCollection& current);
};

}  // namespace kanalytics
