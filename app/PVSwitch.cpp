/*
 * Colours the platform switch and keeps its background a capsule at whatever height layout gives
 * it.
 */
#include "app/PVSwitch.h"

#include "platform/ui/Color.h"
#include "platform/ui/Layer.h"

namespace keyvant {

namespace ui = platform::ui;

PVSwitch::PVSwitch() : ui::Switch(ui::Rect{0, 0, 51, 31}) {
  setOnTintColor(ui::Color::named("PVGreen").value_or(ui::Color::systemGreen()));
  const auto track = ui::Color::named("PVSwitchBG").value_or(ui::Color::gray());
  setTintColor(track);
  setBackgroundColor(track);
  setThumbTintColor(ui::Color::white());
  layer().cornerRadius = bounds().height() / 2;
}

bool PVSwitch::switchedOn(const ui::Control& sender) {
  // The cast gives null for a sender that is not a switch, which therefore counts as off.
  const auto* toggle = dynamic_cast<const ui::Switch*>(&sender);
  return toggle && toggle->isOn();
}

void PVSwitch::layoutSubviews() {
  ui::Switch::layoutSubviews();
  layer().cornerRadius = bounds().height() / 2;
}

}  // namespace keyvant
