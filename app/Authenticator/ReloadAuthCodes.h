#pragma once

namespace keyvant {

// Hears that the manual entry form saved: the adopter reads its list from the store again.
class ReloadAuthCodes {
 public:
  virtual ~ReloadAuthCodes() = default;
  virtual void reloadCodes() = 0;
};

}  // namespace keyvant
