/*
 * Declares a pager that is its own data source and delegate. It reports the feature on show to a
 * DIYDelegate, which should be set before the view loads, because loading already reports the
 * first card.
 */
#pragma once

#include <memory>
#include <vector>

#include "app/DIYOption.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/PageViewControllerDataSource.h"
#include "platform/ui/PageViewControllerDelegate.h"

namespace keyvant {

class DIYDelegate;
class PVDIYAnimationViewController;

// The feature cards side by side, features not yet in use first; the ends do not wrap.
class PVDIYEmbedViewController : public platform::ui::PageViewController,
                                 public platform::ui::PageViewControllerDataSource,
                                 public platform::ui::PageViewControllerDelegate {
 public:
  // Always a horizontal scroll, whatever a caller asks for.
  PVDIYEmbedViewController();

  // Held weakly, so the pager does not keep its listener alive; once that is gone, reports are
  // skipped. The type is qualified because the member bears the same name.
  std::weak_ptr<keyvant::DIYDelegate> DIYDelegate;
  // This order settles ties between equal ranks. Loading rewrites the list in sorted order, and
  // page numbers index into it, so a later reorder would make cards already built report the wrong
  // feature.
  std::vector<DIYOption> DIYOptions{DIYOption::UsePasswordless, DIYOption::UseOTPAuthenticator,
                                    DIYOption::UsePassphrase, DIYOption::UseMultiAccount};

  void viewDidLoad() override;

  void setViewController(const std::shared_ptr<PVDIYAnimationViewController>& controller);
  std::shared_ptr<PVDIYAnimationViewController> createControllerForIndex(int index);
  // None outside the cards.
  std::shared_ptr<PVDIYAnimationViewController> getControllerForIndex(int index);

  std::shared_ptr<platform::ui::ViewController> viewControllerBefore(
      platform::ui::PageViewController& pageViewController,
      const std::shared_ptr<platform::ui::ViewController>& page) override;
  std::shared_ptr<platform::ui::ViewController> viewControllerAfter(
      platform::ui::PageViewController& pageViewController,
      const std::shared_ptr<platform::ui::ViewController>& page) override;
  void didFinishAnimating(platform::ui::PageViewController& pageViewController, bool finished,
                          const std::vector<std::shared_ptr<platform::ui::ViewController>>& previous,
                          bool completed) override;
};

}  // namespace keyvant
