#pragma once

namespace keyvant {

// How tall a card or panel sized to what it lists stands on the bottom of the screen: as tall as
// its content while that fits, else short of the screen's top by a strip a finger can tap beside
// it in, its list scrolling for the rest. So every control and row of it stays in reach.
class CardFit {
 public:
  // The strip kept clear above a card that fills the screen: the status bar and a tap's width.
  static constexpr double kTopClearance = 88;

  // In points; `available` is the height the card stands in, from the screen's top to its bottom edge.
  static double height(double content, double available);
  // Whether content of that height overflows the card of `height(content, available)`.
  static bool overflows(double content, double available) { return height(content, available) < content; }
};

}  // namespace keyvant
