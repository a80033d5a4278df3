#pragma once

namespace keyvant {

// Hears that a screen it opened changed the stored list (the manual entry form saved, or an
// accepted passphrase synced): the adopter reads its list from the store again.
class ReloadAuthCodes {
 public:
  virtual ~ReloadAuthCodes() = default;
  virtual void reloadCodes() = 0;
};

}  // namespace keyvant
