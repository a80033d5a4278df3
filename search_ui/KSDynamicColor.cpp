/*
 * Turns the pair into one colour by handing it to KSDynamicResolved.
 */
#include "search_ui/KSDynamicColor.h"

#include "search_ui/Utils/ColorExtensions.h"

namespace searchkit {

platform::ui::Color KSDynamicColor::resolve() const { return KSDynamicResolved(*this); }

}  // namespace searchkit
