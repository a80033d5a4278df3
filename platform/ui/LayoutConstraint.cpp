/*
 * Keeps a layout relation as data and turns changes to it into calls on views. Activating adds the
 * constraint to the list its first item's view holds, deactivating takes it out, and a changed
 * constant marks a view as needing layout. Being active is not stored here but read back from that
 * list. Both items are held weakly, so the methods lock them first and do nothing, or return a
 * plain value, when a needed one is gone.
 */
#include "platform/ui/LayoutConstraint.h"

#include <algorithm>

#include "platform/foundation/Guarded.h"
#include "platform/ui/View.h"

namespace platform::ui {

LayoutConstraint::LayoutConstraint(std::weak_ptr<View> firstItem, LayoutAttribute firstAttribute,
                                   LayoutRelation relation, std::weak_ptr<View> secondItem,
                                   LayoutAttribute secondAttribute, double multiplier, double constant)
    : firstItem_(std::move(firstItem)),
      firstAttribute_(firstAttribute),
      relation_(relation),
      secondItem_(std::move(secondItem)),
      secondAttribute_(secondAttribute),
      multiplier_(multiplier),
      constant_(constant) {}

double LayoutConstraint::constantOf(const std::weak_ptr<LayoutConstraint>& constraint) {
  const auto strong = constraint.lock();
  return strong ? strong->constant() : 0;
}

void LayoutConstraint::setConstantOf(const std::weak_ptr<LayoutConstraint>& constraint, double constant) {
  if (const auto strong = constraint.lock()) strong->setConstant(constant);
}

void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (const auto& constraint : constraints) {
    if (constraint) constraint->setActive(true);
  }
}

void LayoutConstraint::deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
  for (const auto& constraint : constraints) {
    if (constraint) constraint->setActive(false);
  }
}

void LayoutConstraint::setConstant(double constant) {
  // Setting the same value again asks for no layout.
  if (constant == constant_) return;
  constant_ = constant;
  askForLayout();
}

void LayoutConstraint::askForLayout() const {
  // With the first item as the second's superview, the first is marked; otherwise the first's own
  // superview is, and a first item without one marks nothing.
  const auto first = firstItem();
  const auto second = secondItem();
  // "superview.attribute = view.attribute" places the second item; anything else the first.
  const auto placedIn = second && first && second->superview() == first ? first : first ? first->superview() : nullptr;
  if (placedIn) placedIn->setNeedsLayout();
}

bool LayoutConstraint::isActive() const {
  auto owner = firstItem();
  if (!owner) return false;
  const auto& installed = owner->constraints();
  // Compared by identity: another constraint with equal fields does not count.
  return std::any_of(installed.begin(), installed.end(),
                     [this](const auto& each) { return each.get() == this; });
}

void LayoutConstraint::setActive(bool active) {
  auto owner = firstItem();
  // Null when no shared pointer owns the constraint; it then stays out of the list, which needs an
  // owner to share.
  auto self = weak_from_this().lock();
  if (!owner || !self) return;
  if (active) {
    owner->addConstraint(self);
  } else {
    owner->removeConstraint(self);
  }
}

namespace {

Guarded<LayoutConstraint::Describer>& describer() {
  // Built on first use, so a describer can be installed even during static initialisation.
  static Guarded<LayoutConstraint::Describer> installed;
  return installed;
}

}  // namespace

void LayoutConstraint::setDescriber(Describer describer) { ::platform::ui::describer().set(std::move(describer)); }

std::string LayoutConstraint::description() const {
  if (const auto installed = describer().get()) return installed(*this);
  return "<LayoutConstraint " + identifier_ + ">";
}

}  // namespace platform::ui
