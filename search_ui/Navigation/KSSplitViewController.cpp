/*
 * Sets up a split screen that acts as its own delegate and sizes its primary column from its view.
 * `configureVC` is called by `make` and again by `viewDidLoad`, so it has to stay repeatable: it
 * only sets properties.
 */
#include "search_ui/Navigation/KSSplitViewController.h"

#include <algorithm>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kMinimumPrimaryShare = 0.5;

}  // namespace

std::shared_ptr<KSSplitViewController> KSSplitViewController::make() {
  auto split = std::make_shared<KSSplitViewController>();
  split->configureVC();
  return split;
}

void KSSplitViewController::viewDidLoad() {
  SplitViewController::viewDidLoad();
  configureVC();
}

void KSSplitViewController::configureVC() {
  setDelegate(std::weak_ptr<ui::SplitViewControllerDelegate>(sharedAs<KSSplitViewController>()));
  setPreferredDisplayMode(ui::SplitViewDisplayMode::allVisible);
  const auto root = view();
  const ui::Rect bounds = root->bounds();
  // The shorter side is the same in portrait and landscape, so rotation doesn't change the limits:
  // 1024 by 768 gives 384 to 768 either way.
  const double shorter = std::min(bounds.width(), bounds.height());
  setMinimumPrimaryColumnWidth(shorter * kMinimumPrimaryShare);
  setMaximumPrimaryColumnWidth(shorter);
  const auto window = root->window();
  root->setFrame(window ? window->bounds() : bounds);
}

bool KSSplitViewController::collapseSecondary(ui::SplitViewController&,
                                              const std::shared_ptr<ui::ViewController>&,
                                              const std::shared_ptr<ui::ViewController>&) {
  // True tells the split screen that the secondary has been dealt with, so the primary stays on
  // show.
  return true;
}

}  // namespace searchkit
