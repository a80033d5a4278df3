/*
 * Lays feature cards over a tab shell, either filling it or shrunk to a tappable card at the lower
 * right. show() adds the controller as a child, builds one constraint set for each size and
 * activates the expanded one; resizeNow() later swaps the sets, the frame and the visible face
 * together. updatePageControl() stores the option of the current card, and clickFeature() opens
 * the tab that belongs to it. isTour decides what such a tap does to the cards: a tour closes
 * them, otherwise they shrink and stay.
 */
#include "app/PVDIYContainerViewController.h"

#include "app/LoopingAnimation.h"
#include "app/PVAuthHomeViewController.h"
#include "app/PVDIYEmbedViewController.h"
#include "app/PVSettingsViewController.h"
#include "app/PVTabBarController.h"
#include "app/UIColorExtension.h"
#include "app/UIStoryboardExtension.h"
#include "app/UIViewExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AnimationView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;
using Cards = PVDIYContainerViewController;

constexpr double kDIYMinimisedWidth = 0.44;
constexpr double kDIYMinimisedHeight = 0.3;
constexpr double kDIYMargin = 10;
constexpr double kDIYResizeSeconds = 1.0;
constexpr double kDIYPanelCornerRadius = 6;
constexpr double kDIYCornerRatio = 0.1;
constexpr const char* kDIYGradientTop = "A9B1ED";
constexpr const char* kDIYGradientBottom = "FCDBDB";
constexpr const char* kDIYEmbedSegue = "embedDIY";
// Positions in the shell's list of view controllers, so they must change along with the order of
// the tabs.
constexpr std::size_t kDIYHomeTab = 0;
constexpr std::size_t kDIYAuthenticatorTab = 1;
constexpr std::size_t kDIYSettingsTab = 3;

// Falls back to the standard height when there is no bar or its frame has no height yet, so that
// the small card still clears the place of the bar.
double tabBarHeight(const ui::TabBarController& shell) {
  const auto bar = shell.tabBar();
  return bar && bar->frame().height() > 0 ? bar->frame().height() : ui::TabBar::kHeight;
}

}  // namespace

// Returns without running onClosing when there is no shell or the scene cannot be made. A true
// shouldMinimise marks a tour: the Minimise button is hidden and a feature tap closes the cards.
void Cards::show(const std::shared_ptr<ui::TabBarController>& from, bool shouldMinimise,
                 std::function<void()> onClosing) {
  if (!from) return;
  const auto cards = UIStoryboardExtension::instantiate<Cards>(kSceneIdentifier);
  if (!cards) return;
  cards->selectionCallBack = std::move(onClosing);
  // Has to be set before view() is called below, since viewDidLoad() reads it to hide the Minimise
  // button.
  cards->isTour = shouldMinimise;
  const auto shellView = from->view();
  from->addChild(cards);
  const auto view = cards->view();
  shellView->addSubview(view);
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  cards->leadingAnchor = view->leadingAnchor().constraintEqualTo(shellView->leadingAnchor());
  cards->expTrailingAnchor = view->trailingAnchor().constraintEqualTo(shellView->trailingAnchor());
  cards->topAnchor = view->topAnchor().constraintEqualTo(shellView->topAnchor());
  cards->expBottomAnchor = view->bottomAnchor().constraintEqualTo(shellView->bottomAnchor());
  // Only the expanded set is activated here. The four constraints made next describe the small
  // card and stay inactive until resizeNow() swaps the sets.
  ui::LayoutConstraint::activate({cards->leadingAnchor, cards->expTrailingAnchor, cards->topAnchor, cards->expBottomAnchor});
  // Negative constants pull an edge inwards: with a bar 50 high the card ends 60 above the shell's
  // bottom edge.
  cards->minBottomAnchor =
      view->bottomAnchor().constraintEqualTo(shellView->bottomAnchor(), -(tabBarHeight(*from) + kDIYMargin));
  cards->minTrailingAnchor = view->trailingAnchor().constraintEqualTo(shellView->trailingAnchor(), -kDIYMargin);
  cards->widthAnchor = view->widthAnchor().constraintEqualToMultiplier(shellView->widthAnchor(), kDIYMinimisedWidth);
  cards->heightAnchor =
      view->heightAnchor().constraintEqualToMultiplier(shellView->heightAnchor(), kDIYMinimisedHeight);
  cards->placeFor(false);
  cards->didMove(from);
  // A child added to a showing shell comes on screen with it.
  if (shellView->window()) {
    cards->beginAppearanceTransition(true, false);
    cards->endAppearanceTransition();
  }
  // Recorded for each showing that gets this far, whether it is a tour or not.
  platform::UserDefaults::standard().set(platform::PropertyValue(true), kMigrationTourKey);
}

void Cards::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  root->setAccessibilityIdentifier(kOverlayIdentifier);
  const auto self = sharedAs<Cards>();
  const auto bounds = root->bounds();
  const double width = bounds.width();

  auto background = std::make_shared<ui::View>(bounds);
  root->addSubview(background);
  auto panel = std::make_shared<ui::View>(ui::Rect{{16, 60}, {width - 32, bounds.height() - 160}});
  root->addSubview(panel);
  const double panelWidth = panel->bounds().width();
  // The card area holds every control of the expanded cards, so that they go with it while the
  // minimised face shows.
  auto cardsArea = std::make_shared<ui::View>(panel->bounds());
  panel->addSubview(cardsArea);
  auto cardPages = std::make_shared<ui::View>(ui::Rect{{0, 48}, {panelWidth, 400}});
  cardsArea->addSubview(cardPages);
  auto pages = std::make_shared<ui::PageControl>(ui::Rect{{0, 456}, {panelWidth, 20}});
  pages->setNumberOfPages(4);
  cardsArea->addSubview(pages);
  auto action = std::make_shared<ui::Button>(ui::Rect{{20, 488}, {panelWidth - 40, 48}});
  action->addTarget(self, &Cards::clickFeature, ui::ControlEvent::touchUpInside);
  cardsArea->addSubview(action);
  auto shrink = std::make_shared<ui::Button>(ui::Rect{{8, 8}, {80, 32}});
  shrink->setTitle("Minimise");
  shrink->addTarget(self, &Cards::minimise, ui::ControlEvent::touchUpInside);
  cardsArea->addSubview(shrink);
  auto closeButton = std::make_shared<ui::Button>(ui::Rect{{panelWidth - 88, 8}, {80, 32}});
  closeButton->setTitle("Close");
  closeButton->addTarget(self, &Cards::close, ui::ControlEvent::touchUpInside);
  cardsArea->addSubview(closeButton);

  // The face of the small card covers the whole root and stays hidden while the cards are
  // expanded. Its tap recognizer is what leads back to the full size.
  auto face = std::make_shared<ui::View>(bounds);
  face->setHidden(true);
  auto expand = std::make_shared<ui::TapGestureRecognizer>();
  expand->addTarget(self, &Cards::maximise);
  face->addGestureRecognizer(expand);
  root->addSubview(face);

  registerOutlet("viewBG", background);
  registerOutlet("viewContainer", panel);
  registerOutlet("viewDIY", cardsArea);
  registerOutlet("pageControl", pages);
  registerOutlet("buttonAction", action);
  registerOutlet("buttonMinimise", shrink);
  registerOutlet("buttonClose", closeButton);
  registerOutlet("viewDummyContainer", face);
  viewBG = background;
  viewContainer = panel;
  viewDIY = cardsArea;
  pageControl = pages;
  buttonAction = action;
  buttonMinimise = shrink;
  viewDummyContainer = face;

  // The card pager, embedded as the scene's embed segue does.
  auto pager = std::make_shared<PVDIYEmbedViewController>();
  addChild(pager);
  ui::StoryboardSegue segue(kDIYEmbedSegue, self, pager);
  // Called by hand because the pager is embedded in code. It comes before the pager's view is
  // asked for, so the delegate is already in place when that view loads.
  prepare(segue, {});
  pager->view()->setFrame(cardPages->bounds());
  cardPages->addSubview(pager->view());
  pager->didMove(self);
}

void Cards::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  view()->layoutIfNeeded();
  const auto panel = viewContainer.lock();
  if (panel) {
    panel->layer().cornerRadius = kDIYPanelCornerRadius;
    // Brought above the background and the face, which is still hidden at this point.
    view()->bringSubviewToFront(panel);
  }
  if (const auto shrink = buttonMinimise.lock()) shrink->setHidden(isTour);
  const auto top = UIColorExtension::fromHexString(kDIYGradientTop);
  const auto bottom = UIColorExtension::fromHexString(kDIYGradientBottom);
  for (const auto& area : {viewBG.lock(), viewDummyContainer.lock()}) {
    if (area) setGradientBackground(*area, top, bottom);
  }
}

void Cards::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  // Deferred to the next turn of the main queue because the radius is taken from the area's width,
  // which layout may still change. An area 358 wide gets a radius of 35.8. The weak pointer lets
  // cards closed in the meantime go.
  platform::DispatchQueue::main()->async([weak = std::weak_ptr<Cards>(sharedAs<Cards>())] {
    const auto self = weak.lock();
    const auto area = self ? self->viewDIY.lock() : nullptr;
    if (area) UIViewExtension::roundCorners(*area, RectCorner::allCorners, kDIYCornerRatio * area->bounds().width());
  });
}

// Gradient layers have a fixed frame copied from their view, so they are made again here with the
// bounds the views have once on screen.
void Cards::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  const auto top = UIColorExtension::fromHexString(kDIYGradientTop);
  const auto bottom = UIColorExtension::fromHexString(kDIYGradientBottom);
  for (const auto& area : {viewBG.lock(), viewDummyContainer.lock()}) {
    if (area) setGradientBackground(*area, top, bottom);
  }
}

void Cards::prepare(ui::StoryboardSegue& segue, const std::any&) {
  const auto pager = std::dynamic_pointer_cast<PVDIYEmbedViewController>(segue.destination());
  // A segue with "dummy" in its identifier gets no delegate, so its pager has no link to these
  // cards. The identifier used in loadView() passes this test.
  if (!pager || segue.identifier().find("dummy") != std::string::npos) return;
  pager->DIYDelegate = sharedAs<Cards>();
}

// A feature already in use hides the action button and leaves its old title; otherwise the button
// is shown with the title for this feature. The option is stored in both cases, since
// clickFeature() acts on it.
void Cards::updatePageControl(int number, DIYOption feature) {
  if (const auto pages = pageControl.lock()) pages->setCurrentPage(number);
  if (const auto action = buttonAction.lock()) {
    const bool inUse = DIYOptionInfo::isExistingFeature(feature);
    action->setHidden(inUse);
    if (!inUse) action->setTitle(DIYOptionInfo::actionTitle(feature));
  }
  currentDIYOption = feature;
}

// The callback runs first, while the cards are still a child of the shell.
void Cards::close() {
  if (selectionCallBack) selectionCallBack();
  removeCards();
}

void Cards::clickFeature() {
  // Outside a tour the cards start shrinking before the tab changes, so they move out of the way
  // and remain at hand in the corner.
  if (!isTour) resizeNow(true);
  switch (currentDIYOption) {
    case DIYOption::UsePasswordless:
      goPasswordLess();
      break;
    case DIYOption::UseOTPAuthenticator:
      OTPAuth();
      break;
    case DIYOption::UseMultiAccount:
      multiAccount();
      break;
    case DIYOption::UsePassphrase:
      passphrase();
      break;
  }
  if (!isTour) return;
  if (selectionCallBack) selectionCallBack();
  removeCards();
}

// Swaps the two constraint sets and sets the matching frame inside the animation block, so that
// the change of size is animated. The blocks hold the controller by shared pointer, which keeps it
// alive until the animation ends even if the cards are closed meanwhile.
void Cards::resizeNow(bool toSmall) {
  const auto self = sharedAs<Cards>();
  ui::View::animate(
      kDIYResizeSeconds,
      [self, toSmall] {
        for (const auto& expanded : {self->leadingAnchor, self->expTrailingAnchor, self->topAnchor, self->expBottomAnchor})
          if (expanded) expanded->setActive(!toSmall);
        for (const auto& small : {self->minBottomAnchor, self->minTrailingAnchor, self->widthAnchor, self->heightAnchor})
          if (small) small->setActive(toSmall);
        if (const auto face = self->viewDummyContainer.lock()) {
          face->setHidden(!toSmall);
          // Over the panel, so that the small card takes the tap that expands it.
          if (toSmall) self->view()->bringSubviewToFront(face);
        }
        if (const auto area = self->viewDIY.lock()) area->setHidden(toSmall);
        self->placeFor(toSmall);
      },
      [self, toSmall](bool finished) {
        // An interrupted resize skips the rest, so the small card's animation starts only after a
        // shrink that ran to its end.
        if (!finished) return;
        self->view()->layoutIfNeeded();
        // The parent is looked up again because the cards may have been removed during the
        // animation.
        if (const auto parent = self->parent()) parent->view()->bringSubviewToFront(self->view());
        if (!toSmall) return;
        // Weak this time, so that waiting for the queue does not keep removed cards alive.
        platform::DispatchQueue::main()->async([weak = std::weak_ptr<Cards>(self)] {
          const auto cards = weak.lock();
          const auto face = cards ? cards->viewDummyContainer.lock() : nullptr;
          if (!face) return;
          cards->view()->layoutIfNeeded();
          // One animation on the face, however often it is minimised.
          if (cards->minimisedAnimation_) cards->minimisedAnimation_->removeFromSuperview();
          cards->minimisedAnimation_ = LoopingAnimation::play("onboarding_passwordless", *face,
                                                              ui::ContentMode::scaleAspectFit,
                                                              LoopingAnimation::Fit::pinnedToEdges);
        });
      });
}

// If the tab's root is of another class, the tab is still selected but passwordless sign-in is not
// started.
void Cards::goPasswordLess() {
  const auto root = selectTab(kDIYHomeTab);
  if (const auto home = std::dynamic_pointer_cast<PVAuthHomeViewController>(root)) home->enablePasswordless();
}

void Cards::OTPAuth() { selectTab(kDIYAuthenticatorTab); }

// Selecting the tab alone could leave a pushed settings page on top, so the stack is also taken
// back to its root.
void Cards::multiAccount() {
  const auto settings = std::dynamic_pointer_cast<PVSettingsViewController>(selectTab(kDIYSettingsTab));
  if (const auto stack = settings ? settings->navigationController() : nullptr) stack->popToRootViewController(true);
}

void Cards::passphrase() {
  // The recovery settings hold the passphrase.
  if (const auto settings = std::dynamic_pointer_cast<PVSettingsViewController>(selectTab(kDIYSettingsTab)))
    settings->recoveryTapped();
}

// An active leading constraint means the cards are expanded. resizeNow() switches it off, so a
// second tap during or after the shrink does nothing.
void Cards::minimise() {
  if (parent() && leadingAnchor && leadingAnchor->isActive()) resizeNow(true);
}

void Cards::maximise() {
  if (parent()) resizeNow(false);
}

// Draws the gradient diagonally, with colorBottom at {0, 0} and colorTop at {1, 1}. The old
// sublayers are walked through a copy of the list, because removing a layer changes the list
// itself. The new one goes in at index 0 to lie behind the others.
void Cards::setGradientBackground(ui::View& to, const ui::Color& colorTop, const ui::Color& colorBottom) {
  auto gradient = std::make_shared<ui::GradientLayer>();
  gradient->colors = {colorBottom, colorTop};
  gradient->startPoint = {0, 0};
  gradient->endPoint = {1, 1};
  gradient->frame = to.bounds();
  // A later call resizes the background rather than stacking another beneath it.
  for (const auto& layer : std::vector(to.layer().sublayers()))
    if (std::dynamic_pointer_cast<ui::GradientLayer>(layer)) layer->removeFromSuperlayer();
  to.layer().insertSublayer(gradient, 0);
}

// show() accepts any tab bar controller, but the cast here asks for PVTabBarController; under
// another kind of shell no tab gets selected.
std::shared_ptr<ui::TabBarController> Cards::tabShell() const {
  return std::dynamic_pointer_cast<PVTabBarController>(parent());
}

// Returns the root controller of the tab's navigation stack, or null. The index is checked against
// the list first: 3 needs at least four tabs. A tab without a navigation stack is still selected,
// although the result is null.
std::shared_ptr<ui::ViewController> Cards::selectTab(std::size_t index) const {
  const auto shell = tabShell();
  if (!shell || index >= shell->viewControllers().size()) return nullptr;
  shell->setSelectedIndex(index);
  const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(shell->viewControllers().at(index));
  if (!stack || stack->viewControllers().empty()) return nullptr;
  return stack->viewControllers().front();
}

// Leaving the parent also makes parent() null, which turns later calls of minimise() and
// maximise() into no-ops.
void Cards::removeCards() {
  view()->removeFromSuperview();
  removeFromParent();
}

// Sets by hand the frame that the constraints of the chosen size describe. In a shell of 400 by
// 800 with a bar 50 high, the small card is 176 by 240; its bottom lies at 800 - 50 - 10 = 740, so
// its origin is {214, 500}.
void Cards::placeFor(bool small) {
  const auto shell = parent();
  if (!shell) return;
  const auto bounds = shell->view()->bounds();
  if (small) {
    const double width = bounds.width() * kDIYMinimisedWidth;
    const double height = bounds.height() * kDIYMinimisedHeight;
    const auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(shell);
    const double bottom = bounds.height() - (tabs ? tabBarHeight(*tabs) : ui::TabBar::kHeight) - kDIYMargin;
    view()->setFrame(ui::Rect{{bounds.width() - kDIYMargin - width, bottom - height}, {width, height}});
  } else {
    view()->setFrame(bounds);
  }
  // The minimised face fills the container, whichever size it has.
  if (const auto face = viewDummyContainer.lock()) face->setFrame(view()->bounds());
}

}  // namespace keyvant
