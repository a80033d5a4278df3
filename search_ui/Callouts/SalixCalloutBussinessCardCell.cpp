/*
 * Lays out a name and its value side by side, a third of the width for the name and the rest for
 * the value. The nib builder places both labels at a default width and keeps a width constraint
 * for each; waking then works out the shares again from the cell's actual frame. Each width is
 * written to the constraint and to the frame alike, so the two agree.
 */
#include "search_ui/Callouts/SalixCalloutBussinessCardCell.h"

#include "platform/ui/NibRegistry.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kCardWidth = 375;
constexpr double kCardHeight = 44;
constexpr double kCardInset = 12;
// The insets and the gap between the labels, which the labels' widths leave out.
constexpr double kCardMargins = 34;
constexpr double kNameShare = 0.3333333333333333;
constexpr int kCardLines = 3;

// Adds the label to its parent before activating the constraint. The caller's reference to the
// constraint is weak, so it is being active that keeps it alive for later changes.
template <class Label>
std::shared_ptr<Label> widthConstrained(ui::Rect frame, ui::View& parent,
                                        std::weak_ptr<ui::LayoutConstraint>& width) {
  auto label = std::make_shared<Label>(frame);
  parent.addSubview(label);
  const auto constraint = label->widthAnchor().constraintEqualToConstant(frame.width());
  constraint->setActive(true);
  width = constraint;
  return label;
}

// The frame is set even when the constraint is gone; the position and height stay as they were.
void setWidth(ui::View& view, const std::weak_ptr<ui::LayoutConstraint>& constraint, double width) {
  if (const auto held = constraint.lock()) held->setConstant(width);
  auto frame = view.frame();
  view.setFrame(ui::Rect(frame.origin.x, frame.origin.y, width, frame.height()));
}

}  // namespace

void SalixCalloutBussinessCardCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<SalixCalloutBussinessCardCell>(ui::TableViewCellStyle::standard, kNibName);
    cell->setFrame(ui::Rect(0, 0, kCardWidth, kCardHeight));
    // Of 375 points the margins leave 341: about 113.7 for the name and 227.3 for the value. The
    // name ends near 125.7 and the value starts near 135.7, so the 34 points are two insets of 12
    // and a gap of 10.
    const double nameWidth = (kCardWidth - kCardMargins) / 3;
    auto& content = *cell->contentView();
    cell->nameLabel = widthConstrained<KSTitleLabel>(ui::Rect(kCardInset, 8, nameWidth, kCardHeight - 16),
                                                     content, cell->nameLableWidth);
    cell->valueLabel = widthConstrained<KSLargeSubtitleLabel>(
        ui::Rect(kCardWidth - kCardInset - (kCardWidth - kCardMargins - nameWidth), 8,
                 kCardWidth - kCardMargins - nameWidth, kCardHeight - 16),
        content, cell->valueLableWidthConstraint);
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void SalixCalloutBussinessCardCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  const auto name = nameLabel.lock();
  const auto value = valueLabel.lock();
  // Copying, the line limit and the widths are applied to both labels or to neither.
  if (!name || !value) return;
  value->enableTextCopy();
  name->setNumberOfLines(kCardLines);
  value->setNumberOfLines(kCardLines);
  const double available = frame().width() - kCardMargins;
  const double nameWidth = available * kNameShare;
  setWidth(*name, nameLableWidth, nameWidth);
  // The value takes what the name leaves, so the two always add up to the available width: a cell
  // 334 wide gives 100 and 200.
  setWidth(*value, valueLableWidthConstraint, available - nameWidth);
}

}  // namespace searchkit
