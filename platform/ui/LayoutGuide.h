#pragma once

#include <memory>

#include "platform/ui/LayoutAnchor.h"

namespace platform::ui {

class View;

// A view's bounds inset by its layout margins, for constraints to tie to: its anchors are the
// owning view's margin edges, so a constraint to the guide is held as one to the view.
class LayoutGuide {
 public:
  explicit LayoutGuide(std::weak_ptr<View> owningView) : owningView_(std::move(owningView)) {}

  std::shared_ptr<View> owningView() const { return owningView_.lock(); }
  LayoutAnchor leadingAnchor() const { return {owningView_, LayoutAttribute::leadingMargin}; }
  LayoutAnchor trailingAnchor() const { return {owningView_, LayoutAttribute::trailingMargin}; }
  LayoutAnchor topAnchor() const { return {owningView_, LayoutAttribute::topMargin}; }
  LayoutAnchor bottomAnchor() const { return {owningView_, LayoutAttribute::bottomMargin}; }

 private:
  std::weak_ptr<View> owningView_;
};

}  // namespace platform::ui
