#pragma once

#include <memory>

#include "platform/ui/TextField.h"

namespace keyvant {

class PVOTPField;

// Told of a backspace on an empty digit field, so that the focus can go back.
class OTPDeleteDelegate {
 public:
  virtual ~OTPDeleteDelegate() = default;
  virtual void didPressBackspace(PVOTPField& in) = 0;
};

// One digit of a code.
class PVOTPField : public platform::ui::TextField {
 public:
  using platform::ui::TextField::TextField;

  std::weak_ptr<OTPDeleteDelegate> backspaceDelegate;

  // An empty field tells its delegate instead of deleting.
  void deleteBackward() override;
};

}  // namespace keyvant
