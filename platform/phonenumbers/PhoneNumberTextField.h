#pragma once

#include <string>

#include "platform/ui/TextField.h"

namespace platform::phone {

// A text field for a phone number of the default region: it can show that region's flag, put its
// calling code in front when editing starts on an empty field, and show its example number as
// placeholder.
class PhoneNumberTextField : public ui::TextField {
 public:
  using ui::TextField::TextField;

  bool withFlag() const { return withFlag_; }
  void setWithFlag(bool on) { withFlag_ = on; }
  bool withPrefix() const { return withPrefix_; }
  void setWithPrefix(bool on) { withPrefix_ = on; }
  bool withExamplePlaceholder() const { return withExamplePlaceholder_; }
  // Turning it on replaces the placeholder with the example number.
  void setWithExamplePlaceholder(bool on);

  // The region the field assumes, from the locale.
  std::string currentRegion() const;
  // The region's flag while the flag is on; empty otherwise.
  std::string flag() const;

 protected:
  void firstResponderStatusChanged(bool isFirstResponder) override;

 private:
  bool withFlag_ = false;
  bool withPrefix_ = false;
  bool withExamplePlaceholder_ = false;
};

}  // namespace platform::phone
