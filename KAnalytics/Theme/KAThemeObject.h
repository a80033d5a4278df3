#pragma once

#include "platform/ui/TraitCollection.h"

namespace kanalytics {

// What every theme protocol shares. Every entry of a theme is optional: a screen asks before it
// reads, and an entry the theme does not answer leaves the screen's own look.
class KAThemeObject {
 public:
  virtual ~KAThemeObject() = default;

  // Told, before a screen applies the theme again, that the light or dark appearance changed from
  // `previous`; answers false when the theme does not take the notification.
  virtual bool ka_traitCollectionDidChange(const platform::ui::TraitCollection& /*previous*/) { return false; }
};

}  // namespace kanalytics
