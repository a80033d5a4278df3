/*
 * Splits backspace by content, so a press on an empty field still has an effect.
 */
#include "app/PVOTPField.h"

namespace keyvant {

void PVOTPField::deleteBackward() {
  if (!text().empty()) return platform::ui::TextField::deleteBackward();
  // The delegate is held weakly; once it is gone, the press does nothing.
  if (const auto delegate = backspaceDelegate.lock()) delegate->didPressBackspace(*this);
}

}  // namespace keyvant
