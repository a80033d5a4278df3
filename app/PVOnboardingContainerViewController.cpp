/*
 * Runs a wrap-around pager that is turned both by swipes and by a repeating timer. No position is
 * stored here: each page carries its own number, and the next or previous page is worked out from
 * that number and built afresh. Labels fade in once a turn has ended, through the completion
 * handler for turns made in code and through didFinishAnimating for swipes. A completed swipe also
 * restarts the timer.
 */
#include "app/PVOnboardingContainerViewController.h"

#include "app/PVOnboardingViewController.h"
#include "app/UIStoryboardExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/View.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

// Joins each page's key with the suffix, so "onboarding_sso" and "_title" look up
// "onboarding_sso_title". The order must stay that of animJsonString, because
// createControllerForIndex reads all three lists with one index.
std::vector<std::string> onboardingTexts(const char* suffix) {
  std::vector<std::string> texts;
  for (const auto* page : {"onboarding_passwordless", "onboarding_sso", "onboarding_tpa", "onboarding_ori"})
    texts.push_back(Localized::string(std::string(page) + suffix));
  return texts;
}

// Gives null for a null page or one of another type, which the callers treat as having no page
// number.
std::shared_ptr<PVOnboardingViewController> onboardingPage(const std::shared_ptr<ui::ViewController>& page) {
  return std::dynamic_pointer_cast<PVOnboardingViewController>(page);
}

}  // namespace

PVOnboardingContainerViewController::PVOnboardingContainerViewController()
    : ui::PageViewController(ui::PageTransitionStyle::scroll, ui::PageNavigationOrientation::horizontal),
      tapGesture(std::make_shared<ui::LongPressGestureRecognizer>()),
      onboardingTitles(onboardingTexts("_title")),
      onboardingSubtitles(onboardingTexts("_subtitle")) {}

void PVOnboardingContainerViewController::viewDidLoad() {
  ui::PageViewController::viewDidLoad();
  view()->layoutIfNeeded();
  const auto self = sharedAs<PVOnboardingContainerViewController>();
  setDataSource(self);
  setDelegate(self);
  // The first page goes in before the timer starts, so the first tick finds page 0 and moves on to
  // page 1.
  setViewController(createControllerForIndex(0));
  tapGesture->addTarget(self, &PVOnboardingContainerViewController::stopTimer);
  view()->addGestureRecognizer(tapGesture);
  tapGesture->setDelegate(self);
  view()->setUserInteractionEnabled(true);
  startTimer();
}

void PVOnboardingContainerViewController::viewDidDisappear(bool animated) {
  ui::PageViewController::viewDidDisappear(animated);
  // A repeating timer would otherwise go on turning pages while the pager is off screen.
  if (timer) timer->invalidate();
}

// The index must lie within the lists, since at() throws outside them; the callers wrap it first.
// The texts and animation name have to be set before the page's view loads, because its
// viewDidLoad reads them once.
std::shared_ptr<PVOnboardingViewController> PVOnboardingContainerViewController::createControllerForIndex(int index) {
  auto page = UIStoryboardExtension::instantiate<PVOnboardingViewController>(
      PVOnboardingViewController::kSceneIdentifier, *this);
  if (!page) return nullptr;
  const auto at = static_cast<std::size_t>(index);
  page->setPageNumber(index);
  page->animJson = animJsonString.at(at);
  page->stringTitle = onboardingTitles.at(at);
  page->stringSubTitle = onboardingSubtitles.at(at);
  return page;
}

void PVOnboardingContainerViewController::setViewController(
    const std::shared_ptr<PVOnboardingViewController>& controller) {
  // A page that could not be created leaves the current one showing.
  if (!controller) return;
  const std::weak_ptr<PVOnboardingViewController> shown = controller;
  // The handler ignores its flag, so the labels also appear when the animation was cut short. It
  // holds the page weakly and does nothing if the page has gone by then.
  setViewControllers({controller}, ui::PageNavigationDirection::forward, true, [shown](bool) {
    if (const auto page = shown.lock()) page->showUpLabels();
  });
}

void PVOnboardingContainerViewController::moveToNextView() {
  const auto current = viewControllers().empty() ? nullptr : onboardingPage(viewControllers().front());
  // With four pages, page 3 gives 4, which wraps to 0. If no onboarding page is showing, the
  // carousel starts again at 0.
  auto next = current ? current->pageNumber() + 1 : 0;
  if (next >= pageCount()) next = 0;
  setViewController(createControllerForIndex(next));
}

// A recognised hold stops the timer, and lifting the finger starts a full new count rather than
// resuming the old one. Other gesture states leave the timer as it is.
void PVOnboardingContainerViewController::stopTimer(ui::GestureRecognizer& gesture) {
  if (gesture.state() == ui::GestureRecognizerState::began) {
    if (timer) timer->invalidate();
  } else if (gesture.state() == ui::GestureRecognizerState::ended) {
    startTimer();
  }
}

std::shared_ptr<ui::ViewController> PVOnboardingContainerViewController::viewControllerBefore(
    ui::PageViewController&, const std::shared_ptr<ui::ViewController>& page) {
  const auto onboarding = onboardingPage(page);
  if (!onboarding) return nullptr;
  const auto before = onboarding->pageNumber() - 1;
  // Swiping back from page 0 gives -1, which becomes page 3, so there is no first page to stop at.
  return createControllerForIndex(before < 0 ? pageCount() - 1 : before);
}

std::shared_ptr<ui::ViewController> PVOnboardingContainerViewController::viewControllerAfter(
    ui::PageViewController&, const std::shared_ptr<ui::ViewController>& page) {
  const auto onboarding = onboardingPage(page);
  if (!onboarding) return nullptr;
  const auto after = onboarding->pageNumber() + 1;
  // Swiping on from page 3 gives 4, which becomes page 0.
  return createControllerForIndex(after >= pageCount() ? 0 : after);
}

void PVOnboardingContainerViewController::didFinishAnimating(
    ui::PageViewController&, bool /*finished*/, const std::vector<std::shared_ptr<ui::ViewController>>& previous,
    bool completed) {
  // An abandoned swipe keeps the old page, so its labels and the running timer stay untouched.
  if (!completed) return;
  if (const auto shown = viewControllers().empty() ? nullptr : onboardingPage(viewControllers().front()))
    shown->showUpLabels();
  // Hiding the labels of the page just left lets them fade in from nothing if the pager shows that
  // same page again.
  if (const auto left = previous.empty() ? nullptr : onboardingPage(previous.front())) left->hideLabels();
  startTimer();
}

void PVOnboardingContainerViewController::startTimer() {
  // The replaced timer would otherwise keep turning pages beside the new one.
  if (timer) timer->invalidate();
  const std::weak_ptr<PVOnboardingContainerViewController> weakSelf =
      sharedAs<PVOnboardingContainerViewController>();
  // The interval is passed in whole milliseconds: 4.0 * 1000 gives 4000. The timer repeats until
  // it is invalidated.
  timer = platform::Timer::scheduledTimer(
      std::chrono::milliseconds(static_cast<int>(kAutoAdvanceSeconds * 1000)), true, [weakSelf](platform::Timer& tick) {
        const auto self = weakSelf.lock();
        if (!self) return tick.invalidate();
        self->moveToNextView();
      });
}

}  // namespace keyvant
