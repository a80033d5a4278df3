/*
 * Builds the pop-up card in code and registers it under the nib names for phone and pad. When a
 * nib is instantiated, buildPopUp creates a backdrop the size of the screen with the card on it
 * and, if the owner is a pop-up controller, fills its outlets and button targets. Two real
 * constraints hold the image width and the title height; the backdrop reads their constants on
 * each layout pass and computes the frames itself. The controller can therefore collapse either
 * part by setting its constant to zero and asking for layout.
 */
#include "app/PVPopUpAlertNib.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AppAssets.h"
#include "app/PVPopUpAlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NibRegistry.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

// Kept free on both sides of the card: a screen 375 wide leaves 315 for it.
constexpr double kPhoneMargin = 30;
constexpr double kPadCardWidth = 400;
constexpr double kPopUpPadding = 20;
// This and the title height are both the starting constants of the constraints and the fallbacks
// in layoutSubviews.
constexpr double kImageColumnWidth = 60;
constexpr double kTitleRowHeight = 30;
constexpr double kPopUpMessageHeight = 80;
constexpr double kButtonRowHeight = 50;

// The card's constraints, solved: the card centred on the backdrop, the image column and title row
// as wide and high as their constraints say, and the visible buttons sharing the bottom row.
class PopUpBackdropView : public ui::View {
 public:
  // A padCardWidth of 0 selects the phone layout, where the width follows the screen.
  PopUpBackdropView(ui::Rect frame, double padCardWidth) : ui::View(frame), padCardWidth_(padCardWidth) {}

  std::weak_ptr<ui::View> card;
  std::weak_ptr<ui::ImageView> icon;
  std::weak_ptr<ui::Label> title;
  std::weak_ptr<ui::Label> message;
  // The order here is the order on screen from left to right.
  std::vector<std::weak_ptr<ui::Button>> buttons;
  std::weak_ptr<ui::LayoutConstraint> iconWidth;
  std::weak_ptr<ui::LayoutConstraint> titleHeight;

  // With both parts present on a 375 by 667 phone screen, the card is 315 wide and 20 + 30 + 80 +
  // 20 + 50 = 200 high, placed at x 30 and y 233.5. The text starts at 20 + 60 + 20 = 100 and is
  // 195 wide. Without an image it starts at 20 and is 275 wide; without a title the card is 170
  // high.
  void layoutSubviews() override {
    const auto card = this->card.lock();
    if (!card) return;
    const double width =
        padCardWidth_ > 0 ? padCardWidth_ : std::max(0.0, bounds().width() - 2 * kPhoneMargin);
    // Read afresh on each pass, so a constant changed by the controller takes effect at the next
    // layout.
    const double iconWidth = constant(this->iconWidth, kImageColumnWidth);
    const double titleHeight = constant(this->titleHeight, kTitleRowHeight);
    const double height = kPopUpPadding + titleHeight + kPopUpMessageHeight + kPopUpPadding + kButtonRowHeight;
    card->setFrame({(bounds().width() - width) / 2, (bounds().height() - height) / 2, width, height});
    // The gap after the image counts only while the image has a width, or the text would be
    // indented twice.
    const double textX = kPopUpPadding + iconWidth + (iconWidth > 0 ? kPopUpPadding : 0);
    // Clamped so that a very narrow screen gives an empty text area, not a negative width.
    const double textWidth = std::max(0.0, width - textX - kPopUpPadding);
    // The icon is square, so a width of zero takes away its height as well.
    if (const auto icon = this->icon.lock()) icon->setFrame({kPopUpPadding, kPopUpPadding, iconWidth, iconWidth});
    if (const auto title = this->title.lock()) title->setFrame({textX, kPopUpPadding, textWidth, titleHeight});
    if (const auto message = this->message.lock()) {
      message->setFrame({textX, kPopUpPadding + titleHeight, textWidth, kPopUpMessageHeight});
    }
    layOutButtons(width, height - kButtonRowHeight);
  }

 private:
  // A constraint that no longer exists yields the default size, which keeps the card usable.
  static double constant(const std::weak_ptr<ui::LayoutConstraint>& constraint, double fallback) {
    const auto strong = constraint.lock();
    return strong ? strong->constant() : fallback;
  }

  void layOutButtons(double width, double y) {
    std::vector<std::shared_ptr<ui::Button>> shown;
    for (const auto& weak : buttons) {
      // Hidden buttons are skipped before the width is divided: on a card 315 wide two buttons get
      // 157.5 each, at 0 and 157.5, and a single one gets all 315.
      if (const auto button = weak.lock(); button && !button->isHidden()) shown.push_back(button);
    }
    // With no visible button there is nothing to place, and the division below would have a zero
    // divisor.
    if (shown.empty()) return;
    const double buttonWidth = width / static_cast<double>(shown.size());
    for (std::size_t index = 0; index < shown.size(); ++index) {
      shown[index]->setFrame({buttonWidth * static_cast<double>(index), y, buttonWidth, kButtonRowHeight});
    }
  }

  double padCardWidth_;
};

std::vector<std::shared_ptr<ui::View>> buildPopUp(const std::shared_ptr<ui::Responder>& owner,
                                                  double padCardWidth) {
  auto backdrop = std::make_shared<PopUpBackdropView>(ui::Application::shared().screenBounds(), padCardWidth);
  // The translucent black dims what lies behind the card.
  backdrop->setBackgroundColor(ui::Color::black().withAlphaComponent(0.4));

  auto card = std::make_shared<ui::View>();
  card->setAccessibilityIdentifier("viewPopup");
  card->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  auto icon = std::make_shared<ui::ImageView>();
  icon->setContentMode(ui::ContentMode::scaleAspectFit);
  auto title = std::make_shared<ui::Label>();
  title->setFont(AppAssets::font("NunitoSans-Bold", 18));
  auto message = std::make_shared<ui::Label>();
  message->setFont(AppAssets::font("NunitoSans-Regular", 15));
  // Zero lifts the line limit, so a long message can wrap within its area.
  message->setNumberOfLines(0);
  // The secondary button sits at the bottom left, the primary one at the bottom right.
  auto button2 = PVPopUpAlertNib::cardButton("button2", false);
  auto button1 = PVPopUpAlertNib::cardButton("button1", true);
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{icon, title, message, button2, button1}) {
    card->addSubview(view);
  }
  backdrop->addSubview(card);

  auto iconWidth = icon->widthAnchor().constraintEqualToConstant(kImageColumnWidth);
  auto titleHeight = title->heightAnchor().constraintEqualToConstant(kTitleRowHeight);
  ui::LayoutConstraint::activate({iconWidth, titleHeight});
  backdrop->card = card;
  backdrop->icon = icon;
  backdrop->title = title;
  backdrop->message = message;
  // The secondary button comes first because layOutButtons places them from the left.
  backdrop->buttons = {button2, button1};
  backdrop->iconWidth = iconWidth;
  backdrop->titleHeight = titleHeight;

  // For an owner of another type, or none, the views are still built and returned, but nothing is
  // wired to them.
  if (const auto controller = std::dynamic_pointer_cast<PVPopUpAlertController>(owner)) {
    controller->labelSubtitle = message;
    controller->labelTitle = title;
    controller->button1 = button1;
    controller->button2 = button2;
    controller->imageIcon = icon;
    controller->viewPopup = card;
    controller->imageWidthConstraint = iconWidth;
    controller->titleLabelHeightConstraint = titleHeight;
    controller->registerOutlet("labelSubtitle", message);
    controller->registerOutlet("labelTitle", title);
    controller->registerOutlet("button1", button1);
    controller->registerOutlet("button2", button2);
    controller->registerOutlet("imageIcon", icon);
    controller->registerOutlet("viewPopup", card);
    button1->addTarget(controller, &PVPopUpAlertController::primaryAction, ui::ControlEvent::touchUpInside);
    button2->addTarget(controller, &PVPopUpAlertController::secondaryAction, ui::ControlEvent::touchUpInside);
  }
  return {backdrop};
}

}  // namespace

// Has to run before the first pop-up loads its view, since the controller looks the nib up by the
// same kNibName. Both layouts share one builder and differ only in the card width passed to it.
void PVPopUpAlertNib::registerNibs() {
  auto& registry = ui::NibRegistry::shared();
  const std::string name = PVPopUpAlertController::kNibName;
  registry.registerNib(name,
                       [](const std::shared_ptr<ui::Responder>& owner) { return buildPopUp(owner, 0); });
  registry.registerNib(name + "~ipad", [](const std::shared_ptr<ui::Responder>& owner) {
    return buildPopUp(owner, kPadCardWidth);
  });
}

// Gives only the common look; the title and the target are left to the caller. A missing named
// accent colour falls back to the system blue.
std::shared_ptr<platform::ui::Button> PVPopUpAlertNib::cardButton(const std::string& identifier,
                                                                  bool primary) {
  auto button = std::make_shared<ui::Button>();
  button->setAccessibilityIdentifier(identifier);
  button->setBackgroundColor(primary ? ui::Color::named("PVPink").value_or(ui::Color::systemBlue())
                                     : ui::Color::gray());
  button->setTitleColor(ui::Color::white());
  button->setTitleFont(AppAssets::font("NunitoSans-Bold", 16));
  return button;
}

}  // namespace keyvant
