#pragma once

namespace keyvant {

class PVOTPField;

// Told of a backspace on an empty digit field, so that the focus can go back.
class OTPDeleteDelegate {
 public:
  virtual ~OTPDeleteDelegate() = default;
  virtual void didPressBackspace(PVOTPField& in) = 0;
};

}  // namespace keyvant
