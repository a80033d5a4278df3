#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

// Lines up its arranged views along one axis. Nothing lays them out headlessly; the stack answers
// the size they need together.
class StackView : public View {
 public:
  enum class Alignment { fill, leading, center, trailing };
  enum class Distribution { fill, fillEqually, fillProportionally, equalSpacing, equalCentering };

  using View::View;

  Axis axis() const { return axis_; }
  void setAxis(Axis axis) { axis_ = axis; }
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment alignment) { alignment_ = alignment; }
  Distribution distribution() const { return distribution_; }
  void setDistribution(Distribution distribution) { distribution_ = distribution; }
  double spacing() const { return spacing_; }
  void setSpacing(double spacing) { spacing_ = spacing; }

  const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
  // Also a subview; a view arranged already keeps its place.
  void addArrangedSubview(const std::shared_ptr<View>& view);

  // The shown arranged views' intrinsic sizes end to end along the axis, with the spacing between
  // them, and the largest across it; a hidden view takes no room.
  Size intrinsicContentSize() const override;

 private:
  Axis axis_ = Axis::horizontal;
  Alignment alignment_ = Alignment::fill;
  Distribution distribution_ = Distribution::fill;
  double spacing_ = 0;
  std::vector<std::shared_ptr<View>> arranged_;
};

}  // namespace platform::ui
