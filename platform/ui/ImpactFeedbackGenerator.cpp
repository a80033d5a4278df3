/*
 * Records each prepare and impact in the shared HapticLog, together with the style the generator
 * was made with.
 */
#include "platform/ui/ImpactFeedbackGenerator.h"

#include "platform/ui/HapticLog.h"

namespace platform::ui {

void ImpactFeedbackGenerator::prepare() { HapticLog::shared().record({style_, HapticLog::Event::prepared}); }

void ImpactFeedbackGenerator::impactOccurred() {
  HapticLog::shared().record({style_, HapticLog::Event::impact});
}

}  // namespace platform::ui
