#pragma once

#include <functional>

#include "platform/ui/IndexPath.h"

namespace platform::ui {
class TableView;
class TableViewCell;
}  // namespace platform::ui

namespace keyvant {

// The entrance animations of list rows, applied to a cell just before it is displayed. Each
// starts `delayFactor` seconds per row after the call, with the ease-in-out curve.
class AnimationFactory {
 public:
  using Animation = std::function<void(platform::ui::TableViewCell&, const platform::ui::IndexPath&,
                                       platform::ui::TableView&)>;

  AnimationFactory() = delete;

  // The cell fades in from transparent.
  static Animation makeFade(double duration, double delayFactor);
  // The cell slides in from the right, one table width away.
  static Animation makeSlideIn(double duration, double delayFactor);
};

}  // namespace keyvant
