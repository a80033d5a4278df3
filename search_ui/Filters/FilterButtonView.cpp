/*
 * Runs the filter panel from the icon's tap to its removal. FilterJabbroed finds the service, the
 * panel's screen and the host, turns touches off and hands over to presentChildViewController,
 * which lays dimming and panel over the search screen and slides the panel in. The dimming's
 * recognizers lead out again through dismisFilterVC and dismisFilterVCforTap, which slides the
 * panel away, resets the filter and detaches the screen. filterButtonState is on from before the
 * panel is added until after the slide-out, so taps in between do nothing.
 */
#include "search_ui/Filters/FilterButtonView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Filters/CheckBoxFilterModule.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/Filters/FilterViewController.h"
#include "search_ui/KSDynamicColor.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/FilterActionListener.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Suggestions/QueryVCSearchBar.h"
#include "search_ui/Utils/ButtonExtensions.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ResponderExtensions.h"
#include "search_ui/Utils/ViewControllerExtensions.h"
#include "search_ui/Utils/ViewExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kPanelSlideDuration = 0.3;
// Measured from the panel's resting left edge: a release more than 30 away dismisses the panel,
// exactly 30 still springs back.
constexpr double kDragThreshold = 30;
constexpr double kDimmingAlpha = 0.5;
constexpr double kDimmingZPosition = 9'999'999;
constexpr double kDotSide = 8;

bool isSearchScreen(const std::shared_ptr<ui::ViewController>& screen) {
  return std::dynamic_pointer_cast<SearchResultsViewController>(screen) ||
         std::dynamic_pointer_cast<SearchQueryViewController>(screen);
}

bool serviceIsFiltered() {
  const auto found = SearchResultsViewModel::FilterSections.find(SearchResultsViewModel::selectedServiceName);
  return found != SearchResultsViewModel::FilterSections.end() && found->second &&
         found->second->isFilterApplied;
}

// What the dimmed area covers: the search screen as a person sees it, its navigation bar with the
// query bar and the bar buttons included. The panel lies there too, above the dimming.
std::shared_ptr<ui::View> dimmedView(ui::ViewController& host) {
  const auto navigation = host.navigationController();
  return navigation ? navigation->view() : host.view();
}

// Where the panel rests, in the dimmed view: the right three quarters of the search screen, below
// its top inset.
ui::Rect panelFrame(ui::ViewController& host) {
  // A 400 by 800 screen filling the window, with a navigation bar ending at 100, gives left 0 +
  // 400 / 4 = 100, top 100, width 300 and height 700.
  const auto hostView = host.view();
  const auto bounds = hostView->bounds();
  double inset = hostView->safeAreaInsets().top;
  // The safe area of a screen under a shown navigation bar ends below the bar.
  if (const auto navigation = host.navigationController();
      navigation && !navigation->isNavigationBarHidden()) {
    // The bar's bottom is taken relative to the host view: with the bar ending at 100, a view
    // starting at 0 gets at least 100, while one starting at 100 gets 0 here and keeps its safe
    // area inset.
    inset = std::max(inset,
                     navigation->navigationBar()->frameInWindow().maxY() - hostView->frameInWindow().minY());
  }
  const auto screen = hostView->frameInWindow();
  const auto dimmed = dimmedView(host)->frameInWindow();
  const double left = screen.minX() - dimmed.minX();
  const double top = screen.minY() - dimmed.minY();
  return {left + bounds.width() / 4, top + inset, bounds.width() * 3 / 4, bounds.height() - inset};
}

void moveRight(ui::View& view, double by) {
  auto centre = view.center();
  centre.x += by;
  view.setCenter(centre);
}

}  // namespace

FilterButtonView::FilterButtonView(ui::Rect frame)
    : View(frame), filterButton(std::make_shared<ui::Button>()) {
  setAccessibilityIdentifier(kAccessibilityIdentifier);
}

// Two steps, because configureFilterIcon registers the chip as a target through sharedAs, which
// needs a shared_ptr to own the chip already; the constructor is too early for that.
std::shared_ptr<FilterButtonView> FilterButtonView::make(ui::Rect frame) {
  auto chip = std::make_shared<FilterButtonView>(frame);
  chip->configureFilterIcon(frame);
  return chip;
}

void FilterButtonView::configureFilterIcon(ui::Rect frame) {
  filterButton->setFrame({0, 0, frame.width(), frame.height()});
  filterButton->setImage(ui::Image::named("searchsdk-filter", KeloSearchKit::frameworkBundle()));
  filterButton->setImageEdgeInsets({0, 0, -1, 5});
  filterButton->addTarget(sharedAs<FilterButtonView>(), &FilterButtonView::FilterJabbroed,
                          ui::ControlEvent::touchUpInside);
  addSubview(filterButton);
  // Read once per call: the dot shows the state as it was when the icon was configured.
  if (serviceIsFiltered()) {
    auto dot = std::make_shared<ui::View>(ui::Rect(1, 2, kDotSide, kDotSide));
    dot->layer().cornerRadius = kDotSide / 2;
    dot->layer().borderWidth = 1;
    dot->layer().borderColor = ui::Color::white();
    dot->setBackgroundColor(ColorConstants::Components::buttonTintColor::tintColor());
    dot->setTag(kAppliedDotTag);
    filterButton->addSubview(dot);
  }
  changeTintColor(*filterButton,
                  KSDynamicResolved(KSDynamicColor(ui::Color::lightGray(), ui::Color::white())),
                  ui::ControlState::normal);
}

// The optional records that the search was made, the weak_ptr inside it what was found. A miss is
// remembered too, so the first call has to come once the chip sits under its navigation
// controller. A host destroyed since then gives null.
std::shared_ptr<ui::ViewController> FilterButtonView::parentVC() {
  if (!parentVC_) {
    std::shared_ptr<ui::ViewController> found;
    if (const auto navigation =
            std::dynamic_pointer_cast<ui::NavigationController>(getParentViewController(*this))) {
      const auto top = navigation->topViewController();
      if (isSearchScreen(top)) {
        found = top;
      } else {
        for (const auto& screen : navigation->viewControllers()) {
          if (isSearchScreen(screen)) {
            found = screen;
            break;
          }
        }
      }
    }
    parentVC_ = found;
  }
  return parentVC_->lock();
}

const std::shared_ptr<ui::View>& FilterButtonView::transparentView() {
  if (!transparentView_) {
    transparentView_ = std::make_shared<ui::View>();
    transparentView_->setBackgroundColor(ui::Color::black());
    transparentView_->setAlpha(kDimmingAlpha);
    transparentView_->layer().zPosition = kDimmingZPosition;
    transparentView_->setTag(kDimmingViewTag);
    const auto self = sharedAs<FilterButtonView>();
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    pan->addTarget(self, &FilterButtonView::dismisFilterVC);
    transparentView_->addGestureRecognizer(pan);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(self, &FilterButtonView::dismisFilterVCforTap);
    transparentView_->addGestureRecognizer(tap);
  }
  return transparentView_;
}

void FilterButtonView::FilterJabbroed() {
  if (filterButtonState != FilterButtonState::off) return;
  // Everything the panel needs is found before the search screen stops taking touches.
  const auto service = FilterViewController::selectedServiceKey();
  if (!service) return;
  const auto screen = FilterViewController::vcInstanceFromStoryboard();
  if (!screen) return;
  const auto host = parentVC();
  if (!host) return;
  // From here until the slide-in completes, neither the dimming nor the search screen takes
  // touches, so no tap or drag can start a dismissal while the panel is moving in. An early return
  // after this point would leave the search screen locked.
  transparentView()->setUserInteractionEnabled(false);
  host->view()->setUserInteractionEnabled(false);
  filterButtonState = FilterButtonState::on;
  // Called for its effect: a service with filters has its state stored in FilterSections before
  // the panel is shown.
  FilterVCHelper::getFilterViewModelForCurrentService(*service);
  presentChildViewController(screen, host);
  const auto listeners = KeloSearchKit::sharedInstance()->searchKitEventListeners();
  if (const auto listener = listeners ? listeners->getFilterActionListener() : nullptr) {
    listener->didTapFilterIcon(*service);
  }
}

void FilterButtonView::presentChildViewController(const std::shared_ptr<FilterViewController>& screen,
                                                  const std::shared_ptr<ui::ViewController>& host) {
  if (const auto bar = queryVCsearchbar.lock()) bar->endEditing(true);
  filterVC = screen;
  screen->filterViewButton = sharedAs<FilterButtonView>();
  const auto hostView = host->view();
  const auto dimmed = dimmedView(*host);
  const auto panel = screen->view();
  panel->setFrame(panelFrame(*host));
  const auto dimming = transparentView();
  dimmed->addSubview(dimming);
  add(*host, screen);
  // Still the search screen's child, its view lies over the dimming that covers the screen's bar.
  dimmed->addSubview(panel);
  panel->setAlpha(1);
  // The panel already has its resting frame, so it is pushed out by its own width and the
  // animation takes it back: resting at 100 with width 300, it starts at 400 and ends at 100.
  moveRight(*panel, panel->frame().width());
  ui::View::animate(
      kPanelSlideDuration,
      [weakPanel = std::weak_ptr(panel)] {
        if (const auto moved = weakPanel.lock()) moveRight(*moved, -moved->frame().width());
      },
      [weakDimming = std::weak_ptr(dimming), weakHost = std::weak_ptr(hostView)](bool) {
        // The completion flag is ignored, so touches come back even when the animation is cut
        // short. The weak captures keep the closure from prolonging the life of either view.
        if (const auto view = weakDimming.lock()) view->setUserInteractionEnabled(true);
        if (const auto view = weakHost.lock()) view->setUserInteractionEnabled(true);
      });
  dimming->setTranslatesAutoresizingMaskIntoConstraints(false);
  dimming->setFrame(dimmed->bounds());
  addConstraintwithFormate(*dimmed, "V:|[v0]|", {dimming});
  addConstraintwithFormate(*dimmed, "H:|[v0]|", {dimming});
  dimmed->bringSubviewToFront(panel);
  if (const auto query =
          std::dynamic_pointer_cast<SearchQueryViewController>(getParentViewController(*this))) {
    if (const auto& bar = query->searchbar()) bar->endEditing(true);
  }
}

// Each accepted step moves the panel by the translation and then zeroes it, so tx is the distance
// since the last accepted step, not since the drag began. With the panel at 120, a tx of 15 moves
// it to 135.
void FilterButtonView::dismisFilterVC(ui::GestureRecognizer& recognizer) {
  auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
  const auto host = parentVC();
  const auto screen = filterVC.lock();
  // The panel needs its screen and the search screen's size; a late drag has neither.
  if (!pan || !host || !screen) return;
  const auto panel = screen->view();
  const double rest = panelFrame(*host).minX();
  const double tx = pan->translationInView().x;
  const double left = panel->frame().minX();
  // A step that would end left of the rest is not applied and its translation is kept: with the
  // rest at 100 and the panel at 120, a tx of -30 moves nothing until the finger comes back to
  // -20.
  if (tx + left >= rest) {
    moveRight(*panel, tx);
    pan->setTranslation({0, 0});
  }
  const auto state = pan->state();
  if (state == ui::GestureRecognizerState::ended || state == ui::GestureRecognizerState::cancelled ||
      state == ui::GestureRecognizerState::failed || state == ui::GestureRecognizerState::possible) {
    // left was read before this step's move, so tx + left is where the step leads. With the rest
    // at 100, left 125 and tx 10 give a distance of 35 and the panel goes; left 120 and tx 5 give
    // 25 and it returns. The distance counts in both directions.
    if (std::abs(tx + left - rest) > kDragThreshold) {
      dismisFilterVCforTap();
    } else {
      auto centre = panel->center();
      centre.x = rest + panel->frame().width() / 2;
      panel->setCenter(centre);
      pan->setTranslation({0, 0});
    }
  }
}

// The chip is captured strongly, so it lives until the slide-out has finished and its state can be
// reset. The dimming goes first, so no further tap or drag reaches it during the slide.
void FilterButtonView::dismisFilterVCforTap() {
  performUIUpdatesOnMain([self = sharedAs<FilterButtonView>()] {
    self->transparentView()->removeFromSuperview();
    const auto screen = self->filterVC.lock();
    if (!screen) return;
    const auto panel = screen->view();
    ui::View::animate(
        kPanelSlideDuration,
        [weakPanel = std::weak_ptr(panel)] {
          if (const auto moved = weakPanel.lock()) moveRight(*moved, moved->frame().width());
        },
        [self, weakScreen = std::weak_ptr(screen)](bool) {
          const auto screen = weakScreen.lock();
          if (!screen) return;
          const auto filter = screen->currentFilter();
          FilterVCHelper::resetBackToDefaultState(filter);
          screen->setCurrentFilter(filter);
          // FilterModule itself has no expanded flag, so the two drop-down kinds are tried by
          // cast. The module's index in the array is the first part of the path passed on.
          for (std::size_t i = 0; i < filter->filtersResultArray.size(); ++i) {
            const auto& module = filter->filtersResultArray[i];
            const auto list = std::dynamic_pointer_cast<DropDownFilterModule>(module);
            const auto date = std::dynamic_pointer_cast<DateDropDownFilterModule>(module);
            if ((list && list->isExpanded) || (date && date->isExpanded)) {
              screen->changeDropDownStatus({static_cast<int>(i), 0}, false);
            }
          }
          screen->dismissFilterVC(self->transparentView());
          const auto host = self->parentVC();
          if (host && host->navigationController()) {
            // The order follows the framework's container rules: willMove(nullptr) before the view
            // is taken out, removeFromParent after it, and the begin and end calls around both so
            // that the screen gets matching disappearance events.
            screen->beginAppearanceTransition(false, true);
            screen->willMove(nullptr);
            screen->view()->removeFromSuperview();
            screen->removeFromParent();
            screen->endAppearanceTransition();
          }
          // Set last, so that FilterJabbroed ignores taps until the slide-out is over.
          self->filterButtonState = FilterButtonState::off;
        });
  });
}

}  // namespace searchkit
