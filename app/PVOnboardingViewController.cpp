/*
 * Lays out one page in code, fills it from the fields its creator set, and leaves its labels
 * transparent. The pager decides when they appear: it calls showUpLabels after a turn and
 * hideLabels on the page left behind.
 */
#include "app/PVOnboardingViewController.h"

#include "app/LoopingAnimation.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kOnboardingLabelsFadeSeconds = 1.0;

// Keeps a margin of 20 on both sides, so a root 390 wide gives a label 350 wide. Alpha 0 lets the
// first showUpLabels fade it in.
std::shared_ptr<ui::Label> onboardingPageLabel(ui::View& root, double top) {
  auto label = std::make_shared<ui::Label>(ui::Rect{{20, top}, {root.bounds().width() - 40, 44}});
  label->setAlpha(0);
  root.addSubview(label);
  return label;
}

}  // namespace

void PVOnboardingViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  auto animation = std::make_shared<ui::View>(ui::Rect{{20, 40}, {root->bounds().width() - 40, 280}});
  root->addSubview(animation);
  auto title = onboardingPageLabel(*root, 340);
  auto subtitle = onboardingPageLabel(*root, 390);
  registerOutlet("viewAnimation", animation);
  registerOutlet("labelTitle", title);
  registerOutlet("labelSubTitle", subtitle);
  // These members are weak; the root view keeps the subviews alive.
  viewAnimation = animation;
  labelTitle = title;
  labelSubTitle = subtitle;
}

void PVOnboardingViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  view()->layoutIfNeeded();
  // Without an animation name the page stays blank: the texts are skipped too.
  if (!animJson || animJson->empty()) return;
  if (const auto title = labelTitle.lock()) title->setText(stringTitle);
  if (const auto subtitle = labelSubTitle.lock()) subtitle->setText(stringSubTitle);
  if (const auto host = viewAnimation.lock()) {
    LoopingAnimation::play(*animJson, *host, ui::ContentMode::scaleToFill, LoopingAnimation::Fit::pinnedToEdges);
  }
}

void PVOnboardingViewController::showUpLabels() {
  const auto title = labelTitle.lock();
  const auto subtitle = labelSubTitle.lock();
  ui::View::animate(kOnboardingLabelsFadeSeconds, [title, subtitle] {
    for (const auto& label : {subtitle, title}) {
      if (!label) continue;
      label->setAlpha(1);
      // Needed after hideLabels, which hides the labels as well as clearing their alpha; alpha
      // alone would not bring them back.
      label->setHidden(false);
    }
  });
}

void PVOnboardingViewController::hideLabels() {
  for (const auto& label : {labelTitle.lock(), labelSubTitle.lock()}) {
    if (!label) continue;
    label->setHidden(true);
    // Back to 0, so that the next showUpLabels has something to fade from.
    label->setAlpha(0);
  }
}

}  // namespace keyvant
