/*
 * Maps a mode to its set-up image; None falls back to the push image.
 */
#include "app/MFAModeImages.h"

namespace keyvant {

std::string setupImageName(MFAModes mode) {
  switch (mode) {
    case MFAModes::ScanQR:
      return "scanqr_setup";
    case MFAModes::TOTP:
      return "totp_setup";
    case MFAModes::None:
    case MFAModes::Push:
      break;
  }
  return "push_notifications_setup";
}

}  // namespace keyvant
