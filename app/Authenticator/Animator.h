#pragma once

#include <utility>

#include "app/AnimationFactory.h"

namespace keyvant {

// Runs a row animation on the rows a list displays until the last visible row has had it.
class Animator {
 public:
  explicit Animator(AnimationFactory::Animation animation) : animation(std::move(animation)) {}

  bool hasAnimatedAllCells = false;
  const AnimationFactory::Animation animation;

  void animate(platform::ui::TableViewCell& cell, const platform::ui::IndexPath& indexPath,
               platform::ui::TableView& tableView);
};

}  // namespace keyvant
