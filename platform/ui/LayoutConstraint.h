#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/LayoutAnchor.h"

namespace platform::ui {

// A layout relation kept as data. Required equalities between a view that does not translate its
// autoresizing mask and its superview (or a constant) place the view where they determine its frame
// (see ConstraintLayout); anything else places nothing, and screens set frames there themselves.
// An active constraint is held by its first item's view; the constraint knows both items weakly.
class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
 public:
  static constexpr double kRequiredPriority = 1000;

  LayoutConstraint(std::weak_ptr<View> firstItem, LayoutAttribute firstAttribute, LayoutRelation relation,
                   std::weak_ptr<View> secondItem, LayoutAttribute secondAttribute, double multiplier,
                   double constant);

  static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
  static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
  // The constant of a constraint held through a weak outlet; 0 once the constraint is gone.
  static double constantOf(const std::weak_ptr<LayoutConstraint>& constraint);
  // Sets it; nothing once the constraint is gone.
  static void setConstantOf(const std::weak_ptr<LayoutConstraint>& constraint, double constant);

  std::shared_ptr<View> firstItem() const { return firstItem_.lock(); }
  std::shared_ptr<View> secondItem() const { return secondItem_.lock(); }
  LayoutAttribute firstAttribute() const { return firstAttribute_; }
  LayoutAttribute secondAttribute() const { return secondAttribute_; }
  LayoutRelation relation() const { return relation_; }
  double multiplier() const { return multiplier_; }

  double constant() const { return constant_; }
  void setConstant(double constant);
  double priority() const { return priority_; }
  void setPriority(double priority) { priority_ = priority; }
  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

  // How constraints describe themselves, process-wide; a framework may install its own. Empty
  // restores the platform's.
  using Describer = std::function<std::string(const LayoutConstraint&)>;
  static void setDescriber(Describer describer);
  std::string description() const;

  bool isActive() const;
  // Activating needs the first item alive; without it the constraint stays inactive.
  void setActive(bool active);
  // Asks the view whose subview it places to lay out again: it was added, removed or changed.
  void askForLayout() const;

 private:
  std::weak_ptr<View> firstItem_;
  LayoutAttribute firstAttribute_;
  LayoutRelation relation_;
  std::weak_ptr<View> secondItem_;
  LayoutAttribute secondAttribute_;
  double multiplier_;
  double constant_;
  double priority_ = kRequiredPriority;
  std::string identifier_;
};

}  // namespace platform::ui
