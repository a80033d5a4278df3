/*
 * Shows a notice that an update is running: an animation with a title below it. loadView places
 * the two views and viewDidLoad fills them; nothing here does the upgrade or closes the screen.
 */
#include "app/PVUpgradeAnimationController.h"

#include "app/LoopingAnimation.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

}  // namespace

void PVUpgradeAnimationController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  // The host ends at y = 420, which leaves 20 above the title at 440.
  auto host = std::make_shared<ui::View>(ui::Rect{{20, 120}, {root->bounds().width() - 40, 300}});
  auto title = std::make_shared<ui::Label>(ui::Rect{{20, 440}, {root->bounds().width() - 40, 44}});
  root->addSubview(host);
  root->addSubview(title);
  registerOutlet("viewLottieAnimation", host);
  registerOutlet("labelTitle", title);
  viewLottieAnimation = host;
  labelTitle = title;
}

void PVUpgradeAnimationController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  if (const auto host = viewLottieAnimation.lock())
    LoopingAnimation::play("Migration", *host, ui::ContentMode::scaleAspectFit, LoopingAnimation::Fit::hostBounds);
  // Not a localisation key: the screen reads the same in every language.
  if (const auto title = labelTitle.lock()) title->setText("Updating");
}

}  // namespace keyvant
