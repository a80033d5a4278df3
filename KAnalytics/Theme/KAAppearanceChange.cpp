/*
 * Passes a light or dark switch on to the theme and tells the caller whether to restyle. Other
 * trait changes give false; a null theme still gives true.
 */
#include "KAnalytics/Theme/KAAppearanceChange.h"

#include "KAnalytics/Theme/KAThemeObject.h"
#include "platform/ui/SystemVersion.h"

namespace kanalytics {

bool KAAppearanceChange::notify(KAThemeObject* theme, const platform::ui::TraitCollection& previous,
                                const platform::ui::TraitCollection& current) {
  if (!platform::ui::SystemVersion::isAtLeast(13)) return false;
  if (previous.userInterfaceStyle == current.userInterfaceStyle) return false;
  if (theme) theme->ka_traitCollectionDidChange(previous);
  return true;
}

}  // namespace kanalytics
