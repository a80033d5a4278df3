/*
 * Builds a modal screen by hand: a title and a Close button share a 60-point header, and a table
 * fills the space below. The controller serves as the table's data source and delegate, so the
 * table pulls its rows from the fixed arrayRows and reports taps back here. A tap posts a
 * notification and leaves the screen open; Close dismisses it. The label and the table are kept as
 * weak references, so later code has to lock them first.
 */
#include "app/PVPersonaliseViewController.h"

#include "app/PVBottomSheetController.h"
#include "app/PVSettingsTableViewCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kPersonaliseHeaderHeight = 60;

}  // namespace

void PVPersonaliseViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().width();
  const auto self = sharedAs<PVPersonaliseViewController>();
  auto title = std::make_shared<ui::Label>(ui::Rect{20, 0, width - 100, kPersonaliseHeaderHeight});
  title->setText("Personalise");
  auto close = std::make_shared<ui::Button>(ui::Rect{width - 80, 0, 60, kPersonaliseHeaderHeight});
  close->setTitle("Close");
  close->addTarget(self, &PVPersonaliseViewController::close, ui::ControlEvent::touchUpInside);
  // The table takes what the header leaves: on a root view 800 high it starts at 60 and is 740
  // high.
  auto table = std::make_shared<ui::TableView>(
      ui::Rect{0, kPersonaliseHeaderHeight, width, root->bounds().height() - kPersonaliseHeaderHeight});
  table->registerCell(PVSettingsTableViewCell::kReuseIdentifier,
                      [] { return std::make_shared<PVSettingsTableViewCell>(); });
  table->setDataSource(self);
  table->setDelegate(self);
  root->addSubview(title);
  root->addSubview(close);
  root->addSubview(table);
  registerOutlet("labelTitle", title);
  registerOutlet("buttonClose", close);
  registerOutlet("tableOptions", table);
  labelTitle = title;
  tableOptions = table;
}

void PVPersonaliseViewController::close(ui::Control&) { dismiss(true); }

int PVPersonaliseViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(arrayRows.size()); }

std::shared_ptr<ui::TableViewCell> PVPersonaliseViewController::cellForRow(ui::TableView& table,
                                                                           const ui::IndexPath& indexPath) {
  const auto cell = PVSettingsTableViewCell::dequeue(table);
  // A row at or past the end of arrayRows still returns a cell, but its title is not set here.
  if (const auto title = cell->titleLabel.lock(); title && indexPath.row < static_cast<int>(arrayRows.size())) {
    title->setText(arrayRows[static_cast<std::size_t>(indexPath.row)]);
  }
  return cell;
}

void PVPersonaliseViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  table.deselectRow(indexPath, true);
  // The notification carries the sender but not the row, so observers cannot tell from it which
  // option was tapped.
  platform::NotificationCenter::defaultCenter().post("isReauth", this);
}

void PVPersonaliseViewController::didSelectOptions(const std::shared_ptr<PVBottomSheetController>& viewController,
                                                   int) {
  // The sheet may be null, while the table is reloaded in either case; the chosen index plays no
  // part.
  if (viewController) viewController->dismiss(true);
  if (const auto table = tableOptions.lock()) table->reloadData();
}

}  // namespace keyvant
