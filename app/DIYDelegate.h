#pragma once

#include "app/DIYOption.h"

namespace keyvant {

// Told by the card pager which card is showing.
class DIYDelegate {
 public:
  virtual ~DIYDelegate() = default;
  virtual void updatePageControl(int number, DIYOption feature) = 0;
};

}  // namespace keyvant
