#include "platform/ui/internal/ConstraintLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace platform::ui {
namespace {

enum class Axis { horizontal, vertical };
// What of an axis a constraint fixes.
enum class Part { start, end, centre, size };

struct AxisPart {
  Axis axis;
  Part part;
};

// Equal within rounding.
constexpr double kTolerance = 0.001;

// The part of an axis an attribute of the placed view names; none for its margins, which no
// placement here reads.
std::optional<AxisPart> partOf(LayoutAttribute attribute) {
  switch (attribute) {
    case LayoutAttribute::left:
    case LayoutAttribute::leading:
      return AxisPart{Axis::horizontal, Part::start};
    case LayoutAttribute::right:
    case LayoutAttribute::trailing:
      return AxisPart{Axis::horizontal, Part::end};
    case LayoutAttribute::centerX:
      return AxisPart{Axis::horizontal, Part::centre};
    case LayoutAttribute::width:
      return AxisPart{Axis::horizontal, Part::size};
    case LayoutAttribute::top:
      return AxisPart{Axis::vertical, Part::start};
    case LayoutAttribute::bottom:
      return AxisPart{Axis::vertical, Part::end};
    case LayoutAttribute::centerY:
      return AxisPart{Axis::vertical, Part::centre};
    case LayoutAttribute::height:
      return AxisPart{Axis::vertical, Part::size};
    default:
      return std::nullopt;
  }
}

std::optional<Axis> axisOf(LayoutAttribute attribute) {
  switch (attribute) {
    case LayoutAttribute::leadingMargin:
    case LayoutAttribute::trailingMargin:
      return Axis::horizontal;
    case LayoutAttribute::topMargin:
    case LayoutAttribute::bottomMargin:
      return Axis::vertical;
    default:
      if (const auto part = partOf(attribute)) return part->axis;
      return std::nullopt;
  }
}

// Where an attribute of the superview lies in its own content's coordinates (a scroll view's
// content starts at 0 whatever its offset), or its size for a dimension.
struct Measure {
  Axis axis;
  bool isSize;
  double value;
};

std::optional<Measure> measureOf(const View& superview, LayoutAttribute attribute) {
  const Size size = superview.bounds().size;
  const EdgeInsets& margins = superview.layoutMargins();
  switch (attribute) {
    case LayoutAttribute::left:
    case LayoutAttribute::leading:
      return Measure{Axis::horizontal, false, 0};
    case LayoutAttribute::right:
    case LayoutAttribute::trailing:
      return Measure{Axis::horizontal, false, size.width};
    case LayoutAttribute::centerX:
      return Measure{Axis::horizontal, false, size.width / 2};
    case LayoutAttribute::leadingMargin:
      return Measure{Axis::horizontal, false, margins.left};
    case LayoutAttribute::trailingMargin:
      return Measure{Axis::horizontal, false, size.width - margins.right};
    case LayoutAttribute::width:
      return Measure{Axis::horizontal, true, size.width};
    case LayoutAttribute::top:
      return Measure{Axis::vertical, false, 0};
    case LayoutAttribute::bottom:
      return Measure{Axis::vertical, false, size.height};
    case LayoutAttribute::centerY:
      return Measure{Axis::vertical, false, size.height / 2};
    case LayoutAttribute::topMargin:
      return Measure{Axis::vertical, false, margins.top};
    case LayoutAttribute::bottomMargin:
      return Measure{Axis::vertical, false, size.height - margins.bottom};
    case LayoutAttribute::height:
      return Measure{Axis::vertical, true, size.height};
    default:
      return std::nullopt;
  }
}

// What the constraints say of one axis of the placed view.
class AxisFacts {
 public:
  void touch() { touched_ = true; }
  void giveUp() {
    touched_ = true;
    placeable_ = false;
  }
  void set(Part part, double value) {
    touched_ = true;
    auto& known = parts_[static_cast<int>(part)];
    if (known && std::abs(*known - value) > kTolerance) placeable_ = false;
    known = value;
  }

  // Where the axis starts and how long it is, given the view's place and the size it wants there;
  // none when the constraints leave it to the code or disagree.
  std::optional<std::pair<double, double>> placed(double currentStart, double wantedSize) const {
    if (!touched_ || !placeable_) return std::nullopt;
    const auto& [start, end, centre, size] = parts_;
    std::optional<std::pair<double, double>> span;
    if (size && start) {
      span = {*start, *size};
    } else if (size && end) {
      span = {*end - *size, *size};
    } else if (size && centre) {
      span = {*centre - *size / 2, *size};
    } else if (size) {
      span = {currentStart, *size};
    } else if (start && end) {
      span = {*start, *end - *start};
    } else if (start && centre) {
      span = {*start, 2 * (*centre - *start)};
    } else if (end && centre) {
      span = {2 * *centre - *end, 2 * (*end - *centre)};
    } else if (start) {
      span = {*start, wantedSize};
    } else if (end) {
      span = {*end - wantedSize, wantedSize};
    } else if (centre) {
      span = {*centre - wantedSize / 2, wantedSize};
    }
    if (!span || span->second < -kTolerance || !agrees(*span)) return std::nullopt;
    span->second = std::max(0.0, span->second);
    return span;
  }

 private:
  // Every part the constraints gave lies where the span puts it.
  bool agrees(const std::pair<double, double>& span) const {
    const auto& [start, end, centre, size] = parts_;
    const auto near = [](const std::optional<double>& known, double value) {
      return !known || std::abs(*known - value) <= kTolerance;
    };
    return near(start, span.first) && near(end, span.first + span.second) &&
           near(centre, span.first + span.second / 2) && near(size, span.second);
  }

  std::array<std::optional<double>, 4> parts_;
  bool touched_ = false;
  bool placeable_ = true;
};

bool isRequiredEquality(const LayoutConstraint& constraint) {
  return constraint.relation() == LayoutRelation::equal &&
         constraint.priority() >= LayoutConstraint::kRequiredPriority;
}

// Reads one constraint that names `view`, placed in `superview`, into the facts of its axis.
void read(const LayoutConstraint& constraint, const View& view, const View& superview,
          std::array<AxisFacts, 2>& axes) {
  const auto first = constraint.firstItem();
  const auto second = constraint.secondItem();
  const bool viewFirst = first.get() == &view;
  const auto ownAttribute = viewFirst ? constraint.firstAttribute() : constraint.secondAttribute();
  const auto axis = axisOf(ownAttribute);
  if (!axis) return;
  auto& facts = axes[static_cast<int>(*axis)];
  const auto part = partOf(ownAttribute);
  const auto& other = viewFirst ? second : first;
  const auto otherAttribute = viewFirst ? constraint.secondAttribute() : constraint.firstAttribute();
  if (!part || !isRequiredEquality(constraint)) return facts.giveUp();
  const double multiplier = constraint.multiplier();
  const double constant = constraint.constant();
  // A constant size: "width = 40".
  if (!other) {
    if (part->part != Part::size || !viewFirst) return facts.giveUp();
    return facts.set(Part::size, constant);
  }
  // Tied to a sibling, or to another of its own attributes: left to the code.
  if (other.get() != &superview) return facts.giveUp();
  const auto measure = measureOf(superview, otherAttribute);
  if (!measure || measure->axis != *axis || measure->isSize != (part->part == Part::size)) return facts.giveUp();
  if (viewFirst) return facts.set(part->part, multiplier * measure->value + constant);
  // "superview.attribute = multiplier × view.attribute + constant".
  if (multiplier == 0) return facts.giveUp();
  facts.set(part->part, (measure->value - constant) / multiplier);
}

// The size the view wants on the axis when only its place is given.
double wantedSize(const View& view, Axis axis) {
  const Size intrinsic = view.intrinsicContentSize();
  const double wanted = axis == Axis::horizontal ? intrinsic.width : intrinsic.height;
  if (wanted >= 0) return wanted;
  return axis == Axis::horizontal ? view.frame().width() : view.frame().height();
}

void place(View& view, const View& superview) {
  std::set<const LayoutConstraint*> seen;
  std::array<AxisFacts, 2> axes;
  for (const View* holder : {static_cast<const View*>(&view), &superview}) {
    for (const auto& constraint : holder->constraints()) {
      if (!seen.insert(constraint.get()).second) continue;
      if (constraint->firstItem().get() != &view && constraint->secondItem().get() != &view) continue;
      read(*constraint, view, superview, axes);
    }
  }
  const Rect frame = view.frame();
  const auto across = axes[static_cast<int>(Axis::horizontal)].placed(frame.minX(), wantedSize(view, Axis::horizontal));
  const auto down = axes[static_cast<int>(Axis::vertical)].placed(frame.minY(), wantedSize(view, Axis::vertical));
  if (!across && !down) return;
  const Rect placed{across ? across->first : frame.minX(), down ? down->first : frame.minY(),
                    across ? across->second : frame.width(), down ? down->second : frame.height()};
  if (placed != frame) view.setFrame(placed);
}

}  // namespace

void ConstraintLayout::placeSubviews(View& superview) {
  const auto subviews = superview.subviews();  // placing may change what the views hold
  for (const auto& subview : subviews) {
    if (!subview->translatesAutoresizingMaskIntoConstraints()) place(*subview, superview);
  }
}

}  // namespace platform::ui
