/*
 * Turns stored numbers into modes and modes into display names, with None shown under the push
 * name.
 */
#include "app/MultiUserUtil/MFAModes.h"

#include "app/Utils/Localized.h"

namespace keyvant {

std::optional<MFAModes> MFAModesFromRawValue(std::int64_t rawValue) {
  // Checked before the cast, which would itself accept a number that names no mode: 2 gives TOTP,
  // 3 gives none.
  if (rawValue < -1 || rawValue > 2) return std::nullopt;
  return static_cast<MFAModes>(rawValue);
}

std::string title(MFAModes mode) {
  switch (mode) {
    case MFAModes::ScanQR:
      return Localized::string("MFA_modes_scanqr");
    case MFAModes::TOTP:
      return Localized::string("MFA_modes_totp");
    case MFAModes::None:
    case MFAModes::Push:
      break;
  }
  return Localized::string("MFA_modes_push");
}

}  // namespace keyvant
