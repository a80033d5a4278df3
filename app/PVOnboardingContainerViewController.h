#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/PageViewControllerDataSource.h"
#include "platform/ui/PageViewControllerDelegate.h"

namespace platform {
class Timer;
}

namespace platform::ui {
class GestureRecognizer;
class LongPressGestureRecognizer;
}  // namespace platform::ui

namespace keyvant {

class PVOnboardingViewController;

// The signed-out start screen's endless carousel of four feature pages. It turns to the next
// page every four seconds, follows the user's swipes, and pauses while a finger is held on it.
class PVOnboardingContainerViewController : public platform::ui::PageViewController,
                                            public platform::ui::PageViewControllerDataSource,
                                            public platform::ui::PageViewControllerDelegate,
                                            public platform::ui::GestureRecognizerDelegate {
 public:
  static constexpr double kAutoAdvanceSeconds = 4.0;

  PVOnboardingContainerViewController();

  std::shared_ptr<platform::ui::ViewController> currentView;
  const std::vector<std::string> animJsonString{"onboarding_passwordless", "onboarding_sso", "onboarding_tpa",
                                                "onboarding_ori"};
  std::shared_ptr<platform::Timer> timer;
  // Pauses the auto-advance while held.
  const std::shared_ptr<platform::ui::LongPressGestureRecognizer> tapGesture;
  const std::vector<std::string> onboardingTitles;
  const std::vector<std::string> onboardingSubtitles;

  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;

  std::shared_ptr<PVOnboardingViewController> createControllerForIndex(int index);
  void setViewController(const std::shared_ptr<PVOnboardingViewController>& controller);
  void moveToNextView();
  void stopTimer(platform::ui::GestureRecognizer& gesture);

  std::shared_ptr<platform::ui::ViewController> viewControllerBefore(
      platform::ui::PageViewController& pageViewController,
      const std::shared_ptr<platform::ui::ViewController>& page) override;
  std::shared_ptr<platform::ui::ViewController> viewControllerAfter(
      platform::ui::PageViewController& pageViewController,
      const std::shared_ptr<platform::ui::ViewController>& page) override;
  void didFinishAnimating(platform::ui::PageViewController& pageViewController, bool finished,
                          const std::vector<std::shared_ptr<platform::ui::ViewController>>& previous,
                          bool completed) override;

 private:
  // A fresh four-second count; the timer holds the pager weakly and stops once it is gone.
  void startTimer();
  int pageCount() const { return static_cast<int>(animJsonString.size()); }
};

}  // namespace keyvant
