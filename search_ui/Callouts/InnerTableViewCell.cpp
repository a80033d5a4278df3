/*
 * Assembles the row's divider and inner table in code, then keeps the table as tall as its rows.
 * `build` makes the views and leaves the cell weak pointers to them; `awakeFromNib` and
 * `layoutSubviews` reach the views only through those pointers and skip the table when it is gone.
 * Each layout pass reads the table's content size and writes it to both the frame and the height
 * constraint.
 */
#include "search_ui/Callouts/InnerTableViewCell.h"

#include "platform/ui/Nib.h"
#include "search_ui/Constants/ColorConstants.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kInnerTableRowWidth = 375;
constexpr double kInnerTableDividerHeight = 1;

}  // namespace

void InnerTableViewCell::build(InnerTableViewCell& cell, double height) {
  cell.setFrame(ui::Rect(0, 0, kInnerTableRowWidth, height));
  auto divider = std::make_shared<ui::View>(ui::Rect(0, 0, kInnerTableRowWidth, kInnerTableDividerHeight));
  // Table and divider fill the height exactly: for a height of 100, the divider takes 0 to 1 and
  // the table the 99 below it.
  const double tableHeight = height - kInnerTableDividerHeight;
  auto table = std::make_shared<ui::TableView>(
      ui::Rect(0, kInnerTableDividerHeight, kInnerTableRowWidth, tableHeight));
  auto tableHeightConstraint = table->heightAnchor().constraintEqualToConstant(tableHeight);
  ui::LayoutConstraint::activate({tableHeightConstraint});
  // The cell's own pointers are weak, so the view tree has to hold both views once this function
  // returns.
  cell.contentView()->addSubview(divider);
  cell.contentView()->addSubview(table);
  cell.dividerLine = divider;
  cell.tableView = table;
  cell.tableviewHeight = tableHeightConstraint;
}

void InnerTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (const auto divider = dividerLine.lock()) {
    divider->setBackgroundColor(ColorConstants::Components::SeparatorLine::BackgroundColor());
  }
  const auto table = tableView.lock();
  if (!table) return;
  if (const auto nib = ui::Nib::named(rowNibName())) table->registerNib(*nib, rowNibName());
  const auto self = sharedAs<InnerTableViewCell>();
  table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
  table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
}

void InnerTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto table = tableView.lock();
  if (!table) return;
  const auto content = table->contentSize();
  table->setFrame(ui::Rect(table->frame().origin, content));
  // The constraint still holds the height given at build or at the last layout; left alone it
  // would contradict the new frame.
  if (const auto height = tableviewHeight.lock()) height->setConstant(content.height);
}

}  // namespace searchkit
