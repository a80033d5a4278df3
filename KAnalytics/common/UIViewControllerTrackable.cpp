/*
 * Turns the platform's screen life-cycle hook into enter and exit calls on the screen tracker.
 * load() installs the hook once; from then on a did-appear goes to KAnalytics_viewDidAppear and
 * any other moment to KAnalytics_viewWillDisappear. Both pass on only a screen whose class matches
 * that of the topmost one.
 */
#include "KAnalytics/common/UIViewControllerTrackable.h"

#include <mutex>

#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAScreentracker.h"
#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "platform/ui/ViewController.h"

namespace kanalytics {
namespace {

// The screen's own class: a screen below the top (a container, a child) is not what the user sees.
std::optional<std::string> nameIfOnTop(const platform::ui::ViewController& screen) {
  const auto top = UIViewControllerTrackable::findViewControllerName();
  // Compared by class name, not by identity: two screens of one class count as the same here.
  if (!top || *top != screen.className()) return std::nullopt;
  return top;
}

}  // namespace

void UIViewControllerTrackable::load() {
  static std::once_flag once;
  std::call_once(once, swizzleMethods);
}

void UIViewControllerTrackable::swizzleMethods() {
  using Moment = platform::ui::ViewController::LifeCycleMoment;
  platform::ui::ViewController::setLifeCycleHook([](platform::ui::ViewController& screen, Moment moment, bool) {
    if (moment == Moment::didAppear) {
      KAnalytics_viewDidAppear(screen);
    } else {
      KAnalytics_viewWillDisappear(screen);
    }
  });
}

std::optional<std::string> UIViewControllerTrackable::findViewControllerName() {
  const auto top = KAnalyticsUIApplication::getTopMostController();
  if (!top) return std::nullopt;
  return top->className();
}

void UIViewControllerTrackable::KAnalytics_viewDidAppear(const platform::ui::ViewController& screen) {
  if (const auto name = nameIfOnTop(screen)) KAScreentracker::trackViewEnter(*name);
  // Runs after each appearance, even that of a screen which is not on top and so is not tracked.
  KAEngine::getInstance().askOpenQuestionsAgain();
}

void UIViewControllerTrackable::KAnalytics_viewWillDisappear(const platform::ui::ViewController& screen) {
  if (const auto name = nameIfOnTop(screen)) KAScreentracker::trackViewExit(*name);
}

}  // namespace kanalytics
