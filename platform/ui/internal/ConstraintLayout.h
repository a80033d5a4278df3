#pragma once

namespace platform::ui {

class View;

// Places the subviews a view keeps by constraints (those that do not translate their autoresizing
// mask) where their constraints to it put them, as the platform's layout does before a view lays
// out its subviews itself. An axis is placed only when required equalities to the view, or to a
// constant, determine it: an edge with a size, two edges, or an edge with the centre; a position
// alone keeps the size the view wants (its intrinsic one, else its own), a size alone keeps the
// position. An axis tied to a sibling, by an inequality, or with equalities that disagree, stays as
// the code placed it.
class ConstraintLayout {
 public:
  static void placeSubviews(View& superview);
};

}  // namespace platform::ui
