#pragma once

#include <memory>

namespace keyvant {

class PVSelectModeViewController;

// Hears the preferred-mode chooser's answer.
class PVPreferredOptionsDelegate {
 public:
  virtual ~PVPreferredOptionsDelegate() = default;

  // `option` is the chosen row: 0 push, 1 QR scan, 2 TOTP, -1 when no row is selected. The
  // delegate closes `vc`.
  virtual void didSelectOptions(const std::shared_ptr<PVSelectModeViewController>& vc, int option) = 0;
};

}  // namespace keyvant
