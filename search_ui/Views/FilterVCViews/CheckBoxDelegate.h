#pragma once

namespace searchkit {

class FilterVCCheckBox;

// Hears a check-box header toggled; the header changed only its box, the module is the delegate's.
class CheckBoxDelegate {
 public:
  virtual ~CheckBoxDelegate() = default;
  virtual void didStatusChangedIn(FilterVCCheckBox& checkBoxHeader) = 0;
};

}  // namespace searchkit
