#pragma once

namespace keyvant {

// Hears the "next" button of a form's keyboard bar.
class PVNextButtonDelegate {
 public:
  virtual ~PVNextButtonDelegate() = default;

  virtual void nextButtonClicked() = 0;
};

}  // namespace keyvant
