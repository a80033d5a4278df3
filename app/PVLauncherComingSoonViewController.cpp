/*
 * Shows a coming-soon page with an animation above a title and a subtitle. loadView places the
 * views and keeps weak references to them; viewDidLoad then fills in the two texts and starts the
 * animation, so it relies on loadView having run.
 */
#include "app/PVLauncherComingSoonViewController.h"

#include "app/LoopingAnimation.h"
#include "app/Utils/Localized.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SystemVersion.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr int kComingSoonLargeTitleSystem = 13;

}  // namespace

void PVLauncherComingSoonViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().width();
  auto area = std::make_shared<ui::View>(ui::Rect{{0, 80}, {width, 320}});
  // The host takes the area's bounds, which start at 0, because it lies inside the area. Using the
  // area's frame would push it down by another 80.
  auto host = std::make_shared<ui::View>(area->bounds());
  area->addSubview(host);
  auto heading = std::make_shared<ui::Label>(ui::Rect{{20, 40}, {width - 40, 32}});
  // The title starts 20 below the animation area, which ends at 80 + 320 = 400, so a change to the
  // area's height has to move both lines of text.
  auto title = std::make_shared<ui::Label>(ui::Rect{{20, 420}, {width - 40, 32}});
  auto subtitle = std::make_shared<ui::Label>(ui::Rect{{20, 460}, {width - 40, 60}});
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{area, heading, title, subtitle})
    root->addSubview(view);
  viewAnimation = area;
  viewLottieAnimation = host;
  labelTitle = heading;
  labelComingSoon_title = title;
  labelComingSoon_subtitle = subtitle;
}

void PVLauncherComingSoonViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // The large content title is set only from system version 13 on, and only when the page is in a
  // navigation stack.
  if (ui::SystemVersion::isAtLeast(kComingSoonLargeTitleSystem)) {
    if (const auto stack = navigationController())
      stack->navigationBar()->setLargeContentTitle(Localized::string("Launcher_title"));
  }
  // The animation goes into the inner host and is fitted to the host's bounds with its proportions
  // kept, so it may leave empty bands at the sides.
  if (const auto host = viewLottieAnimation.lock())
    LoopingAnimation::play("ComingSoon", *host, ui::ContentMode::scaleAspectFit, LoopingAnimation::Fit::hostBounds);
  if (const auto title = labelComingSoon_title.lock()) title->setText(Localized::string("Coming_soon_title"));
  if (const auto subtitle = labelComingSoon_subtitle.lock()) subtitle->setText(Localized::string("Coming_soon_subtitle"));
}

}  // namespace keyvant
