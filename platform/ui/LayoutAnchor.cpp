/*
 * Makes layout constraints that start from an anchor's own view and attribute. The public methods
 * differ only in the relation, the other anchor, the constant and the multiplier they choose; all
 * of them go through make, which builds the constraint.
 */
#include "platform/ui/LayoutAnchor.h"

#include "platform/ui/LayoutConstraint.h"

namespace platform::ui {

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualTo(const LayoutAnchor& anchor,
                                                                  double constant) const {
  return make(LayoutRelation::equal, &anchor, constant);
}

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualTo(const LayoutAnchor& anchor,
                                                                               double constant) const {
  return make(LayoutRelation::greaterThanOrEqual, &anchor, constant);
}

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintLessThanOrEqualTo(const LayoutAnchor& anchor,
                                                                            double constant) const {
  return make(LayoutRelation::lessThanOrEqual, &anchor, constant);
}

// The null anchor makes this a constraint against a plain number, with no second view.
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualToConstant(double constant) const {
  return make(LayoutRelation::equal, nullptr, constant);
}

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualToConstant(double constant) const {
  return make(LayoutRelation::greaterThanOrEqual, nullptr, constant);
}

// The 0 fills the constant's place, so a multiplier of 0.5 reaches make as the pair 0, 0.5.
std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualToMultiplier(const LayoutAnchor& anchor,
                                                                            double multiplier) const {
  return make(LayoutRelation::equal, &anchor, 0, multiplier);
}

// `other` is read only during the call, so the anchor it points to need not outlive it. Null
// stands for no second side: an empty view and the attribute none.
std::shared_ptr<LayoutConstraint> LayoutAnchor::make(LayoutRelation relation, const LayoutAnchor* other,
                                                     double constant, double multiplier) const {
  // The constructor takes the multiplier before the constant, the reverse of make's order; both
  // are doubles, so a swap would still compile.
  return std::make_shared<LayoutConstraint>(view_, attribute_, relation,
                                            other ? other->view_ : std::weak_ptr<View>(),
                                            other ? other->attribute_ : LayoutAttribute::none, multiplier, constant);
}

}  // namespace platform::ui
