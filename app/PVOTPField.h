#pragma once

#include <memory>

#include "app/OTPDeleteDelegate.h"
#include "platform/ui/TextField.h"

namespace keyvant {

// One digit of a code.
class PVOTPField : public platform::ui::TextField {
 public:
  using platform::ui::TextField::TextField;

  std::weak_ptr<OTPDeleteDelegate> backspaceDelegate;

  // An empty field tells its delegate instead of deleting.
  void deleteBackward() override;
};

}  // namespace keyvant
