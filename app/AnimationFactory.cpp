/*
 * Builds closures that put a list cell in its starting state at once and then animate it to rest,
 * later for each further row.
 */
#include "app/AnimationFactory.h"

#include <memory>

#include "platform/ui/AffineTransform.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

// The platform's default curve is ease-in-out, so no option needs naming.
constexpr auto kEaseInOut = ui::AnimationOptions::none;

// With a factor of 0.05, row 0 starts at once and row 4 after 0.2 seconds.
double delayFor(const ui::IndexPath& indexPath, double delayFactor) {
  return delayFactor * static_cast<double>(indexPath.row);
}

}  // namespace

AnimationFactory::Animation AnimationFactory::makeFade(double duration, double delayFactor) {
  return [duration, delayFactor](ui::TableViewCell& cell, const ui::IndexPath& indexPath, ui::TableView&) {
    cell.setAlpha(0);
    // The block holds the cell by reference, so the cell must live until the block has run.
    ui::View::animate(duration, delayFor(indexPath, delayFactor), kEaseInOut, [&cell] { cell.setAlpha(1); });
  };
}

AnimationFactory::Animation AnimationFactory::makeSlideIn(double duration, double delayFactor) {
  return
      [duration, delayFactor](ui::TableViewCell& cell, const ui::IndexPath& indexPath, ui::TableView& table) {
        // Set before the animation, or there would be no distance to slide.
        cell.setTransform(ui::AffineTransform::translation(table.bounds().width(), 0));
        ui::View::animate(duration, delayFor(indexPath, delayFactor), kEaseInOut,
                          [&cell] { cell.setTransform(ui::AffineTransform::identity()); });
      };
}

}  // namespace keyvant
