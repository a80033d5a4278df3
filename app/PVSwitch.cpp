#include "app/PVSwitch.h"

#include "platform/ui/Color.h"

namespace keyvant {

PVSwitch::PVSwitch() {
  setOnTintColor(platform::ui::Color::named("PVPink").value_or(platform::ui::Color::systemBlue()));
}

}  // namespace keyvant
