/*
 * Fills the sheet from its public fields and answers its table and its tap recognizer. Those
 * fields must be set before the view loads, since viewDidLoad sizes the title and the table from
 * them once; the rows read them again on each reload. A tapped row is recorded in selectedIndex,
 * redrawn and passed to the delegate, while a tap outside the card goes to dismissView.
 */
#include "app/PVBottomSheetController.h"

#include <cstddef>

#include "app/PVBottomSheetCell.h"
#include "app/PVBottomSheetDelegate.h"
#include "app/PVBottomSheetScene.h"
#include "app/PVView.h"
#include "app/UIColorExtension.h"
#include "app/UIViewExtension.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kSheetTitleHeight = 60;
constexpr double kEmptyTitleHeight = 5;
constexpr double kSheetCornerRadius = 20;

// The image named for `row`; none when the list has no entry for it.
std::shared_ptr<const ui::Image> iconFor(const std::vector<std::string>& names, int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= names.size()) return nullptr;
  // Template rendering drops the picture's own colours, so the icon takes the tint set in
  // cellForRow.
  const auto image = ui::Image::named(names[static_cast<std::size_t>(row)]);
  return image ? image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate) : nullptr;
}

}  // namespace

void PVBottomSheetController::loadView() {
  PVBottomSheetScene::loadViews(sharedAs<PVBottomSheetController>());
}

void PVBottomSheetController::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->setNeedsLayout();
  view()->layoutIfNeeded();
  if (const auto label = labelTitle.lock()) label->setText(optionsTitle);
  // An empty title still leaves a strip 5 high above the list.
  ui::LayoutConstraint::setConstantOf(titleLabelHeight,
                                      optionsTitle.empty() ? kEmptyTitleHeight : kSheetTitleHeight);
  // Three options ask for 180; the backdrop's layout gives the table less when the card is capped.
  ui::LayoutConstraint::setConstantOf(tableHeight, kRowHeight * static_cast<double>(options.size()));
  if (const auto table = tableOptions.lock()) table->reloadData();

  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(sharedAs<PVBottomSheetController>(), &PVBottomSheetController::dismissView);
  tap->setCancelsTouchesInView(false);
  // The delegate link brings in shouldReceiveTouch; without it a tap on a row could also close the
  // sheet.
  tap->setDelegate(sharedAs<PVBottomSheetController>());
  view()->addGestureRecognizer(tap);

  // One corner only: the card's other corners stay square.
  if (const auto card = contentView.lock())
    UIViewExtension::roundCorners(*card, RectCorner::topRight, kSheetCornerRadius);
}

void PVBottomSheetController::dismissView() { dismiss(false); }

int PVBottomSheetController::numberOfSections(ui::TableView&) { return 1; }

int PVBottomSheetController::numberOfRows(ui::TableView&, int) { return static_cast<int>(options.size()); }

std::shared_ptr<ui::TableViewCell> PVBottomSheetController::cellForRow(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) {
  const auto cell = std::dynamic_pointer_cast<PVBottomSheetCell>(
      tableView.dequeueReusableCell(PVBottomSheetCell::kReuseIdentifier, indexPath));
  if (!cell) return nullptr;
  const int row = indexPath.row;
  const auto label = cell->labelTitle.lock();
  const auto icon = cell->imageIcon.lock();
  if (label && row >= 0 && static_cast<std::size_t>(row) < options.size()) {
    label->setText(options[static_cast<std::size_t>(row)]);
  }
  // Painted before the image is looked up, so that a row without an icon can clear it below.
  if (icon && imageTintColor) icon->setBackgroundColor(UIColorExtension::fromHexString(*imageTintColor));
  if (icon && arrayImages) {
    // A row past the end of the image list shows no icon.
    const auto image = iconFor(*arrayImages, row);
    icon->setImage(image);
    if (!image) icon->setBackgroundColor(std::nullopt);
    icon->setTintColor(ui::Color::named("PVDarkTitle"));
  } else if (icon) {
    // Without an image list every row gives up the icon's space and its title starts at 20 instead
    // of 60, whereas a list that is merely short keeps the space and the titles stay in line.
    icon->setImage(nullptr);
    ui::LayoutConstraint::setConstantOf(cell->imageWidthConstraint, 0);
    ui::LayoutConstraint::setConstantOf(cell->titleLeadingConstraint, 0);
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
  }
  // An empty selectedIndex differs from every row, so no tick shows.
  if (const auto tick = cell->imageTick.lock()) tick->setHidden(selectedIndex != row);
  return cell;
}

void PVBottomSheetController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  // Stored before the reload, because cellForRow places the tick by it.
  selectedIndex = indexPath.row;
  tableView.reloadData();
  // Told last, as the delegate may close the sheet.
  if (delegate) delegate->didSelectOptions(sharedAs<PVBottomSheetController>(), indexPath.row);
}

bool PVBottomSheetController::shouldReceiveTouch(ui::GestureRecognizer&,
                                                 const std::shared_ptr<ui::View>& touchedView) {
  const auto card = contentView.lock();
  // A touch without a view, or with the card gone, counts as outside.
  return !touchedView || !card || !touchedView->isDescendant(*card);
}

}  // namespace keyvant
