/*
 * Handles a long press on a result row and the quick action overlay that follows. A press that
 * passes the checks in handleLongPress plays a sound and hands the row's cell to QuickActionsUtil
 * on the main thread. The dimming view from configureHiddenView carries a tap recognizer that
 * leads to dismissQuickActionModalView, which fades the pieces out in turn and then removes them.
 * The stages share longPressedSearchResultCell, hiddenView and two view tags, and each deferred
 * stage holds the controller weakly, so it ends early once the controller is gone.
 */
#include "platform/audio/SystemSound.h"
#include "platform/ui/Color.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "search_ui/QuickActions/QuickActionsUtil.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Views/QuickActions/LongPressedTableView.h"
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kLongPressDuration = 0.5;
constexpr double kHiddenViewZPosition = 999999999;
constexpr double kHiddenViewAlpha = 0.4;
constexpr double kHiddenViewFadeStartAlpha = 0.8;
constexpr double kRowCellFadeDuration = 0.3;
constexpr double kOverlayFadeDuration = 0.2;
// The row cell's fade keeps the options the overlay was built with: 30 frames a second.
constexpr ui::AnimationOptions kRowCellFadeOptions = ui::AnimationOptions::preferredFramesPerSecond30;

// Takes every view with the tag out of `holder`.
void removeTagged(ui::View& holder, int tag) {
  // The search can return `holder` itself when it carries the tag. Removing it would not change
  // what its own search finds, so the loop stops there instead of running forever.
  for (auto tagged = holder.viewWithTag(tag); tagged && tagged.get() != &holder;
       tagged = holder.viewWithTag(tag)) {
    tagged->removeFromSuperview();
  }
}

}  // namespace

void TableViewController::setupLongPressAction() {
  longPressedSearchResultCell->setHidden(true);
  hiddenView->setHidden(true);
  auto recognizer = std::make_shared<ui::LongPressGestureRecognizer>();
  recognizer->setMinimumPressDuration(kLongPressDuration);
  recognizer->addTarget(sharedAs<TableViewController>(), &TableViewController::handleLongPress);
  tableView()->addGestureRecognizer(recognizer);
}

void TableViewController::handleLongPress(ui::GestureRecognizer& gesture) {
  // The rest of a press (changed, ended, cancelled) is the same press.
  if (gesture.state() != ui::GestureRecognizerState::began) return;
  const auto table = tableView();
  const auto point = gesture.locationInView(*table);
  const auto pressed = table->indexPathForRow(point);
  if (!pressed) return;
  if (!std::dynamic_pointer_cast<SearchResultCell>(table->cellForRow(*pressed))) return;
  // A section header can lie over a row, so one point may match both. A press inside the header's
  // rectangle counts as the header's and opens nothing.
  if (const auto header = table->rectForHeader(pressed->section); header && header->contains(point)) return;
  platform::audio::AudioServicesPlaySystemSound(kLongPressSoundID);
  performUIUpdatesOnMain([weak = weakSelf(), indexPath = *pressed] {
    const auto self = weak.lock();
    if (!self) return;
    // A row that left the screen meanwhile shows nothing.
    const auto cell = self->tableView()->cellForRow(indexPath);
    if (!cell) return;
    QuickActionsUtil::showLongPressAlertView(self->quickActionServiceName(indexPath.section), indexPath, self,
                                             cell);
  });
}

// A missing, negative or outdated index path is ignored. With 2 sections, section 2 is already out
// of range, and the row is checked only after its section proved valid, because numberOfRows needs
// an existing section.
void TableViewController::tapRow(const std::optional<IndexPath>& indexPath) {
  const auto table = tableView();
  if (!indexPath || indexPath->section < 0 || indexPath->section >= table->numberOfSections() ||
      indexPath->row < 0 || indexPath->row >= table->numberOfRows(indexPath->section)) {
    return;
  }
  didSelectRow(*table, *indexPath);
}

// On the All tab a section stands for one service, so the name depends on the section. On a
// service's own tab the section plays no part.
std::string TableViewController::quickActionServiceName(int section) {
  return isAllTab() ? allTabSectionName(section) : tabService();
}

void TableViewController::configureHiddenView() {
  auto view = std::make_shared<ui::View>();
  view->setHidden(false);
  view->layer().zPosition = kHiddenViewZPosition;
  view->setBackgroundColor(ui::Color::black());
  view->setAlpha(kHiddenViewAlpha);
  view->setTag(kHiddenViewTag);
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(sharedAs<TableViewController>(), &TableViewController::dismissQuickActionModalView);
  view->addGestureRecognizer(tap);
  hiddenView = view;
}

void TableViewController::dismissQuickActionModalView() {
  performUIUpdatesOnMain([weak = weakSelf()] {
    const auto self = weak.lock();
    if (!self) return;
    if (self->longPressedTabledView) {
      const auto copy = self->longPressedTabledView->view();
      copy->setHidden(true);
      copy->removeFromSuperview();
    }
    // The closure holds this very cell, so the fade ends on the view it began with even if the
    // member is given another cell meanwhile.
    const auto cell = self->longPressedSearchResultCell;
    ui::View::transition(
        cell, kRowCellFadeDuration, kRowCellFadeOptions, [cell] { cell->setHidden(true); },
        [weak](bool) {
          const auto self = weak.lock();
          if (!self) return;
          // The bar and the dimming view are looked up in the view two levels above this
          // controller. If either parent is missing, `holder` is null and the tag clean-up at the
          // end is skipped.
          const auto grandparent = self->parent() ? self->parent()->parent() : nullptr;
          const auto holder = grandparent ? grandparent->view() : nullptr;
          auto bar = holder ? holder->viewWithTag(kQuickActionBarTag) : nullptr;
          // Without a bar the fade runs on a view no one sees.
          if (!bar) bar = std::make_shared<ui::View>();
          ui::View::transition(bar, kOverlayFadeDuration, ui::AnimationOptions::transitionCrossDissolve,
                               [bar] { bar->setHidden(true); });
          const auto dimming = self->hiddenView;
          // The fade starts at 0.8 whatever alpha the view had, which is 0.4 when it comes fresh
          // from configureHiddenView.
          dimming->setAlpha(kHiddenViewFadeStartAlpha);
          ui::View::transition(
              dimming, kOverlayFadeDuration, ui::AnimationOptions::transitionCrossDissolve,
              [dimming] { dimming->setAlpha(0); },
              [weak, holder](bool) {
                const auto self = weak.lock();
                if (!self) return;
                // This runs after the dimming fade has completed, so the views leave the hierarchy
                // when they are already invisible.
                self->hiddenView->setHidden(true);
                self->longPressedSearchResultCell->removeFromSuperview();
                if (!holder) return;
                removeTagged(*holder, kHiddenViewTag);
                removeTagged(*holder, kQuickActionBarTag);
              });
        });
  });
}

}  // namespace searchkit
