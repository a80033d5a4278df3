#pragma once

namespace keyvant {

// A screen that tells the slide-in presentation how tall its panel is.
class BottomPresent {
 public:
  virtual ~BottomPresent() = default;

  // In points.
  virtual double contentViewHeight() = 0;
};

}  // namespace keyvant
