/*
 * Builds a card's animation area and two labels in code, then fills them from strings its owner
 * has set beforehand. The strings are read once, in viewDidLoad().
 */
#include "app/PVDIYAnimationViewController.h"

#include "app/LoopingAnimation.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

}  // namespace

void PVDIYAnimationViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().width();
  auto animation = std::make_shared<ui::View>(ui::Rect{{20, 20}, {width - 40, 240}});
  auto title = std::make_shared<ui::Label>(ui::Rect{{20, 280}, {width - 40, 32}});
  auto subtitle = std::make_shared<ui::Label>(ui::Rect{{20, 316}, {width - 40, 60}});
  root->addSubview(animation);
  root->addSubview(title);
  root->addSubview(subtitle);
  registerOutlet("suvViewAnimation", animation);
  registerOutlet("labelTitle", title);
  registerOutlet("labelSubTitle", subtitle);
  // The members are weak; the root view holds the subviews.
  suvViewAnimation = animation;
  labelTitle = title;
  labelSubTitle = subtitle;
}

void PVDIYAnimationViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // Laid out first, so that the animation below is added to a host with its final size.
  view()->layoutIfNeeded();
  // Without an animation name the card stays blank: the titles are skipped too, even if they were
  // set.
  if (!animJson) return;
  if (const auto title = labelTitle.lock()) title->setText(stringTitle);
  if (const auto subtitle = labelSubTitle.lock()) subtitle->setText(stringSubTitle);
  if (const auto host = suvViewAnimation.lock())
    LoopingAnimation::play(*animJson, *host, ui::ContentMode::scaleAspectFit, LoopingAnimation::Fit::pinnedToEdges);
}

}  // namespace keyvant
