#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "app/DIYDelegate.h"
#include "app/DIYOption.h"
#include "platform/ui/Color.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class AnimationView;
class Button;
class LayoutConstraint;
class PageControl;
class TabBarController;
class View;
}  // namespace platform::ui

namespace keyvant {

// The feature cards floating over the signed-in tab shell. Expanded they cover the shell;
// minimised they sit above the tab bar in the trailing corner; in tour mode they cannot be
// minimised and go once the user is taken to a feature. Main queue only.
class PVDIYContainerViewController : public platform::ui::ViewController, public DIYDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "PVDIYContainerViewController";
  static constexpr const char* kMigrationTourKey = "Coach_Migration_Tour";
  // Names the cards' whole area, which lies over the shell's screens on purpose.
  static constexpr const char* kOverlayIdentifier = "featureCards";

  std::weak_ptr<platform::ui::View> viewDIY;
  std::weak_ptr<platform::ui::View> viewDummyContainer;
  std::weak_ptr<platform::ui::View> viewBG;
  std::weak_ptr<platform::ui::View> viewContainer;
  std::weak_ptr<platform::ui::PageControl> pageControl;
  std::weak_ptr<platform::ui::Button> buttonAction;
  std::weak_ptr<platform::ui::Button> buttonMinimise;
  std::function<void()> selectionCallBack;
  std::shared_ptr<platform::ui::LayoutConstraint> leadingAnchor, topAnchor, expBottomAnchor;
  std::shared_ptr<platform::ui::LayoutConstraint> minBottomAnchor, minTrailingAnchor;
  std::shared_ptr<platform::ui::LayoutConstraint> expTrailingAnchor;
  std::shared_ptr<platform::ui::LayoutConstraint> widthAnchor, heightAnchor;
  DIYOption currentDIYOption = DIYOption::UsePasswordless;
  bool isTour = false;

  // Lays the cards over `from`, expanded, and notes that the migration tour was shown.
  // `shouldMinimise` true is the tour mode; `onClosing` runs when the cards close.
  static void show(const std::shared_ptr<platform::ui::TabBarController>& from, bool shouldMinimise,
                   std::function<void()> onClosing);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void prepare(platform::ui::StoryboardSegue& segue, const std::any& sender) override;

  void close();
  void clickFeature();
  void resizeNow(bool toSmall);
  void goPasswordLess();
  void OTPAuth();
  void multiAccount();
  void passphrase();
  void minimise();
  void maximise();
  void setGradientBackground(platform::ui::View& to, const platform::ui::Color& colorTop,
                             const platform::ui::Color& colorBottom);

  void updatePageControl(int number, DIYOption feature) override;

 private:
  // The tab shell this container lies over, when it is the signed-in one.
  std::shared_ptr<platform::ui::TabBarController> tabShell() const;
  // Selects the tab and answers its navigation root, if any.
  std::shared_ptr<platform::ui::ViewController> selectTab(std::size_t index) const;
  void removeCards();
  // The frame the constraints describe, since nothing solves them.
  void placeFor(bool small);

  std::shared_ptr<platform::ui::AnimationView> minimisedAnimation_;
};

}  // namespace keyvant
