/*
 * Manages a primary and a detail column, which collapse to the primary alone when space is short.
 * The child list holds the current columns, and heldSecondary_ keeps a detail set aside by a
 * collapse until there is room. Replacing columns runs through removeColumn, addChild,
 * installColumnViews and then updateCollapse; each layout pass runs updateCollapse again before it
 * sets the frames.
 */
#include "platform/ui/SplitViewController.h"

#include <algorithm>
#include <utility>

#include "platform/ui/Application.h"
#include "platform/ui/SplitViewControllerDelegate.h"
#include "platform/ui/View.h"

namespace platform::ui {
namespace {

constexpr double kPrimaryFraction = 0.4;

}  // namespace

void SplitViewController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
  // Walks a copy, because removing a column changes the child list.
  for (const auto& child : std::vector(children())) removeColumn(child);
  // An earlier held detail is dropped, or a later expansion would add it beside the new columns.
  heldSecondary_.reset();
  for (const auto& controller : controllers) {
    // Nulls are skipped and controllers beyond the second are ignored.
    if (controller && children().size() < 2) addChild(controller);
  }
  installColumnViews();
  updateCollapse(true);
}

void SplitViewController::showDetailViewController(const std::shared_ptr<ViewController>& controller) {
  if (!controller || children().empty()) return;
  heldSecondary_.reset();
  if (children().size() > 1) removeColumn(children().back());
  addChild(controller);
  installColumnViews();
  updateCollapse(true);
}

SplitViewDisplayMode SplitViewController::displayMode() const {
  return displayModeFor(preferredDisplayMode_);
}

SplitViewDisplayMode SplitViewController::displayModeFor(SplitViewDisplayMode preferred) const {
  if (collapsed_) return SplitViewDisplayMode::primaryHidden;
  return preferred == SplitViewDisplayMode::automatic ? SplitViewDisplayMode::allVisible : preferred;
}

void SplitViewController::setPreferredDisplayMode(SplitViewDisplayMode mode) {
  const auto next = displayModeFor(mode);
  // Compares effective modes: going from automatic to allVisible tells nobody, nor does a change
  // made while collapsed, though the preference is still stored.
  if (const auto listener = delegate(); listener && next != displayMode())
    listener->willChangeTo(*this, next);
  preferredDisplayMode_ = mode;
}

const std::shared_ptr<BarButtonItem>& SplitViewController::displayModeButtonItem() {
  if (!displayModeButtonItem_) {
    displayModeButtonItem_ = BarButtonItem::withTitle("", BarButtonItemStyle::plain, [this](BarButtonItem&) {
      setPreferredDisplayMode(displayMode() == SplitViewDisplayMode::primaryHidden
                                  ? SplitViewDisplayMode::allVisible
                                  : SplitViewDisplayMode::primaryHidden);
    });
  }
  return displayModeButtonItem_;
}

double SplitViewController::primaryColumnWidth() const {
  const auto view = viewIfLoaded();
  const double width = view ? view->bounds().width() : Application::shared().screenBounds().width();
  if (collapsed_) return width;
  double primary = width * kPrimaryFraction;
  // Negative limits count as unset. The maximum is applied after the minimum and so beats it: at
  // width 1000, minimum 450 and maximum 420 give 400, then 450, then 420.
  if (minimumPrimaryColumnWidth_ >= 0) primary = std::max(primary, minimumPrimaryColumnWidth_);
  if (maximumPrimaryColumnWidth_ >= 0) primary = std::min(primary, maximumPrimaryColumnWidth_);
  return std::min(primary, width);
}

void SplitViewController::loadView() {
  // The view must be set first, as installColumnViews does nothing without one.
  setView(std::make_shared<View>(Application::shared().screenBounds()));
  installColumnViews();
}

void SplitViewController::viewDidLayoutSubviews() {
  // Comes first because it can change both the number of columns and the collapsed flag that
  // primaryColumnWidth reads.
  updateCollapse();
  const auto view = viewIfLoaded();
  if (!view || children().empty()) return;
  const Rect bounds = view->bounds();
  const double primary = primaryColumnWidth();
  children().front()->view()->setFrame({0, 0, primary, bounds.height()});
  if (children().size() > 1) {
    children().back()->view()->setFrame({primary, 0, bounds.width() - primary, bounds.height()});
  }
}

void SplitViewController::updateCollapse(bool columnsChanged) {
  const auto view = viewIfLoaded();
  const double width = view ? view->bounds().width() : Application::shared().screenBounds().width();
  // A width of exactly 500 is not compact; a phone is compact at any width.
  const bool compact =
      Application::shared().traitCollection().userInterfaceIdiom == UserInterfaceIdiom::phone ||
      width < kCompactWidthLimit;
  if (compact == collapsed_ && !columnsChanged) return;
  collapsed_ = compact;
  if (compact && children().size() > 1) {
    const auto secondary = children().back();
    const auto delegate = this->delegate();
    const bool discarded = delegate && delegate->collapseSecondary(*this, secondary, children().front());
    removeColumn(secondary);
    // A detail the delegate dealt with is let go; otherwise it waits here for the next expansion.
    if (!discarded) heldSecondary_ = secondary;
  } else if (!compact && heldSecondary_) {
    addChild(std::exchange(heldSecondary_, nullptr));
    installColumnViews();
  }
}

void SplitViewController::removeColumn(const std::shared_ptr<ViewController>& column) {
  column->removeFromParent();
  // viewIfLoaded avoids building a view merely to remove it.
  if (const auto view = column->viewIfLoaded()) view->removeFromSuperview();
}

void SplitViewController::installColumnViews() {
  const auto view = viewIfLoaded();
  if (!view) return;
  for (const auto& child : children()) {
    if (child->view()->superview() != view) view->addSubview(child->view());
  }
  view->setNeedsLayout();
}

}  // namespace platform::ui
