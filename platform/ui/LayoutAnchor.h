#pragma once

#include <memory>

namespace platform::ui {

class LayoutConstraint;
class View;

enum class LayoutAttribute {
  left,
  right,
  top,
  bottom,
  leading,
  trailing,
  width,
  height,
  centerX,
  centerY,
  // The edges inset by the view's layout margins.
  leadingMargin,
  trailingMargin,
  topMargin,
  bottomMargin,
  none
};
enum class LayoutRelation { lessThanOrEqual, equal, greaterThanOrEqual };

// One edge, centre or dimension of a view, from which constraints are made.
class LayoutAnchor {
 public:
  LayoutAnchor(std::weak_ptr<View> view, LayoutAttribute attribute)
      : view_(std::move(view)), attribute_(attribute) {}

  std::shared_ptr<View> view() const { return view_.lock(); }
  LayoutAttribute attribute() const { return attribute_; }

  // New constraints start inactive, as the platform makes them.
  std::shared_ptr<LayoutConstraint> constraintEqualTo(const LayoutAnchor& anchor, double constant = 0) const;
  std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualTo(const LayoutAnchor& anchor,
                                                                   double constant = 0) const;
  std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualTo(const LayoutAnchor& anchor,
                                                                double constant = 0) const;
  std::shared_ptr<LayoutConstraint> constraintEqualToConstant(double constant) const;
  std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualToConstant(double constant) const;
  // This dimension as a fraction of another.
  std::shared_ptr<LayoutConstraint> constraintEqualToMultiplier(const LayoutAnchor& anchor, double multiplier) const;

 private:
  std::shared_ptr<LayoutConstraint> make(LayoutRelation relation, const LayoutAnchor* other, double constant,
                                         double multiplier = 1.0) const;

  std::weak_ptr<View> view_;
  LayoutAttribute attribute_;
};

}  // namespace platform::ui
