/*
 * Builds the coach overlay in code and shows one of its two variants. loadView creates the views
 * of both variants over the same area and keeps them in members; viewDidLoad then hides the group
 * that showTapCoach does not choose, so the flag has to be set before the view loads. A tap
 * recognised on the root view records the shown variant and dismisses the overlay.
 */
#include "app/PVTabCoachViewController.h"

#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kMenuIconSide = 60;
// A share of the icon's width: 60 wide gives a corner radius of 12.
constexpr double kMenuIconCornerRatio = 0.2;

// Lays the images in a row from x = 20, each 120 square with a gap of 20, so two names land at x =
// 20 and x = 160. The returned vector lets the caller hide them later as one group.
std::vector<std::shared_ptr<ui::ImageView>> coachImages(ui::View& root, std::initializer_list<const char*> names,
                                                       double top) {
  std::vector<std::shared_ptr<ui::ImageView>> images;
  double left = 20;
  for (const auto* name : names) {
    auto image = std::make_shared<ui::ImageView>(ui::Rect{{left, top}, {120, 120}});
    image->setImage(ui::Image::named(name));
    root.addSubview(image);
    images.push_back(std::move(image));
    left += 140;
  }
  return images;
}

std::shared_ptr<ui::Label> coachLabel(ui::View& root, const char* key, double top) {
  auto label = std::make_shared<ui::Label>(ui::Rect{{20, top}, {root.bounds().width() - 40, 60}});
  label->setText(Localized::string(key));
  root.addSubview(label);
  return label;
}

// Either part may be absent: null images or a label that has expired are skipped.
void showCoachGroup(const std::vector<std::shared_ptr<ui::ImageView>>* images, const std::shared_ptr<ui::Label>& label,
              bool shown) {
  if (images) {
    for (const auto& image : *images) image->setHidden(!shown);
  }
  if (label) label->setHidden(!shown);
}

}  // namespace

void PVTabCoachViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  // Both pairs share top 200 and both labels top 340, so they overlap until viewDidLoad hides one
  // group.
  tapCoachImages = coachImages(*root, {"coach_tap_hand", "coach_tap_ring"}, 200);
  swipeCoachImages = coachImages(*root, {"coach_swipe_hand", "coach_swipe_arrow"}, 200);
  auto tapLabel = coachLabel(*root, "Coach_tap_icon", 340);
  auto swipeLabel = coachLabel(*root, "Coach_swipe", 340);
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{{20, 60}, {kMenuIconSide, kMenuIconSide}});
  icon->setImage(ui::Image::named("coach_menu_icon"));
  root->addSubview(icon);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(sharedAs<PVTabCoachViewController>(), &PVTabCoachViewController::tapCoachMark);
  root->addGestureRecognizer(tap);
  registerOutlet("labelTapCoach", tapLabel);
  registerOutlet("labelSwipeCoach", swipeLabel);
  registerOutlet("imageMenuIcon", icon);
  labelTapCoach = tapLabel;
  labelSwipeCoach = swipeLabel;
  imageMenuIcon = icon;
}

void PVTabCoachViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  showCoachGroup(tapCoachImages ? &*tapCoachImages : nullptr, labelTapCoach.lock(), showTapCoach);
  showCoachGroup(swipeCoachImages ? &*swipeCoachImages : nullptr, labelSwipeCoach.lock(), !showTapCoach);
  // The top left corner stays square.
  if (const auto icon = imageMenuIcon.lock()) {
    UIViewExtension::roundCorners(*icon, RectCorner::topRight | RectCorner::bottomLeft | RectCorner::bottomRight,
                                  kMenuIconCornerRatio * icon->bounds().width());
  }
}

void PVTabCoachViewController::tapCoachMark() {
  platform::UserDefaults::standard().set(platform::PropertyValue(true), showTapCoach ? kTapShownKey : kSwipeShownKey);
  dismiss(false);
}

}  // namespace keyvant
