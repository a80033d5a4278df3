/*
 * Passes the user's choice to the weakly held delegate; without a live one nothing happens.
 */
#include "platform/ui/MailComposeViewController.h"

namespace platform::ui {

void MailComposeViewController::finish(MailComposeResult result, const std::optional<Error>& error) {
  if (const auto delegate = mailComposeDelegate()) delegate->mailComposeControllerDidFinish(*this, result, error);
}

}  // namespace platform::ui
