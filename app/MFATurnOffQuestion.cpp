/*
 * Asks for confirmation in a pop-up and hands each of its two buttons one of the caller's
 * callbacks, changing no setting itself.
 */
#include "app/MFATurnOffQuestion.h"

#include <string>

#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"

namespace keyvant {

void MFATurnOffQuestion::ask(const std::shared_ptr<platform::ui::ViewController>& screen,
                             std::function<void()> turnOff, std::function<void()> keepOn) {
  // The callbacks go in the order of the button titles: turnOff with "TURN OFF", keepOn with
  // Cancel.
  UIViewControllerExtension::showPopUpAlert(
      screen, Localized::string("PVSettings_security_disableMFA_alert_title"),
      Localized::string("PVSettings_security_disableMFA_alert_subtitle"), nullptr, std::string("TURN OFF"),
      UnicodeText::uppercased(Localized::string("Common_cancel")), std::move(turnOff), std::move(keepOn));
}

}  // namespace keyvant
