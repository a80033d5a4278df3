/*
 * Builds the sign-out card's views by hand and hands them to the controller that loads them.
 * Registration stores the builder under the controller's nib name; each run of the builder makes a
 * fresh backdrop with the card inside, then connects outlets and button actions if the owner is
 * the expected controller. The backdrop keeps weak references to the rows and recomputes their
 * frames from its own bounds at every layout pass, so a new size needs no other code.
 */
#include "app/PVLogoutPopUpNib.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AppAssets.h"
#include "app/PVLogoutPopUpController.h"
#include "app/PVPopUpAlertNib.h"
#include "app/PVSwitch.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kMargin = 30;
constexpr double kMaxCardWidth = 400;
constexpr double kPadding = 20;
constexpr double kTitleHeight = 30;
constexpr double kEmailHeight = 24;
constexpr double kDescriptionHeight = 80;
constexpr double kSwitchRowHeight = 44;
constexpr double kSwitchWidth = 51;
constexpr double kSwitchHeight = 31;
constexpr double kButtonRowHeight = 50;

// The card's constraints, solved: a centred card with its rows stacked top to bottom, the switch
// (and the spinner in its place) at the end of its caption's row, and the two buttons sharing the
// bottom edge.
class LogoutCardBackdropView : public ui::View {
 public:
  using ui::View::View;

  // Weak because the view tree is what keeps these alive: buildCard's own references end when it
  // returns. An expired one is simply skipped during layout.
  std::weak_ptr<ui::View> card;
  std::weak_ptr<ui::Label> title;
  std::weak_ptr<ui::Label> email;
  std::weak_ptr<ui::Label> description;
  std::weak_ptr<ui::Label> caption;
  std::weak_ptr<ui::View> toggle;
  std::weak_ptr<ui::View> spinner;
  std::weak_ptr<ui::Button> cancel;
  std::weak_ptr<ui::Button> signOut;

  void layoutSubviews() override {
    const auto card = this->card.lock();
    if (!card) return;
    // The margins give way to the width cap on wide screens: bounds of 375 give a card 315 wide at
    // x 30, bounds of 768 give 400 at x 184. Below 60 the width stops at zero instead of going
    // negative.
    const double width = std::min(kMaxCardWidth, std::max(0.0, bounds().width() - 2 * kMargin));
    // The sum is 20 + 30 + 24 + 80 + 44 + 50 = 248. Padding counts once, for the top, since the
    // buttons touch the bottom edge. A new row must be added both here and to the running y below,
    // or the buttons will no longer end at the card's edge.
    const double height =
        kPadding + kTitleHeight + kEmailHeight + kDescriptionHeight + kSwitchRowHeight + kButtonRowHeight;
    card->setFrame({(bounds().width() - width) / 2, (bounds().height() - height) / 2, width, height});
    const double textWidth = std::max(0.0, width - 2 * kPadding);
    // Running top of the next row: 20 for the title, then 50, 74, 154 and finally 198 for the
    // buttons.
    double y = kPadding;
    place(title, {kPadding, y, textWidth, kTitleHeight});
    y += kTitleHeight;
    place(email, {kPadding, y, textWidth, kEmailHeight});
    y += kEmailHeight;
    place(description, {kPadding, y, textWidth, kDescriptionHeight});
    y += kDescriptionHeight;
    const double switchX = width - kPadding - kSwitchWidth;
    // One padding is the caption's left inset and the other the gap before the switch. On a card
    // 315 wide the switch starts at 244, so the caption is 204 wide and ends at 224.
    place(caption, {kPadding, y, std::max(0.0, switchX - 2 * kPadding), kSwitchRowHeight});
    // Centred in its row, (44 - 31) / 2 = 6.5 below the row's top. The spinner shares the frame
    // because the controller shows it while the switch is hidden.
    const ui::Rect switchFrame{switchX, y + (kSwitchRowHeight - kSwitchHeight) / 2, kSwitchWidth,
                               kSwitchHeight};
    place(toggle, switchFrame);
    place(spinner, switchFrame);
    y += kSwitchRowHeight;
    // The buttons ignore the side padding and split the full width, so they meet in the middle.
    place(cancel, {0, y, width / 2, kButtonRowHeight});
    place(signOut, {width / 2, y, width / 2, kButtonRowHeight});
  }

 private:
  template <class View>
  static void place(const std::weak_ptr<View>& weak, ui::Rect frame) {
    if (const auto view = weak.lock()) view->setFrame(frame);
  }
};

std::shared_ptr<ui::Label> makeLabel(const std::string& font, double size) {
  auto label = std::make_shared<ui::Label>();
  label->setFont(AppAssets::font(font, size));
  // Falls back to the system's dark text colour when the named colour isn't among the assets.
  label->setTextColor(ui::Color::named("PVDarkTitle").value_or(ui::Color::darkText()));
  return label;
}

std::vector<std::shared_ptr<ui::View>> buildCard(const std::shared_ptr<ui::Responder>& owner) {
  // The screen size is only a starting frame; layoutSubviews works from whatever bounds the
  // backdrop has later.
  auto backdrop = std::make_shared<LogoutCardBackdropView>(ui::Application::shared().screenBounds());
  backdrop->setBackgroundColor(ui::Color::black().withAlphaComponent(0.4));
  auto card = std::make_shared<ui::View>();
  card->setAccessibilityIdentifier("viewPopUp");
  card->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  auto title = makeLabel("NunitoSans-Bold", 18);
  auto email = makeLabel("NunitoSans-SemiBold", 15);
  auto description = makeLabel("NunitoSans-Regular", 15);
  // Zero lifts the line limit, so the explanation can wrap within its fixed row of 80.
  description->setNumberOfLines(0);
  auto caption = makeLabel("NunitoSans-SemiBold", 15);
  auto toggle = std::make_shared<PVSwitch>();
  toggle->setAccessibilityIdentifier("switchDisableMFA");
  auto spinner = std::make_shared<ui::ActivityIndicatorView>();
  auto cancel = PVPopUpAlertNib::cardButton("buttonCancel", false);
  auto signOut = PVPopUpAlertNib::cardButton("buttonSignout", true);
  // The element type is spelled out because the views have different classes, which a bare braced
  // list could not deduce.
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{title, email, description, caption, toggle,
                                                                 spinner, cancel, signOut}) {
    card->addSubview(view);
  }
  backdrop->addSubview(card);
  backdrop->card = card;
  backdrop->title = title;
  backdrop->email = email;
  backdrop->description = description;
  backdrop->caption = caption;
  backdrop->toggle = toggle;
  backdrop->spinner = spinner;
  backdrop->cancel = cancel;
  backdrop->signOut = signOut;

  // With another kind of owner the views are still built and returned, but nothing is connected to
  // them.
  if (const auto controller = std::dynamic_pointer_cast<PVLogoutPopUpController>(owner)) {
    controller->labelDescription = description;
    controller->labelDisableMFA = caption;
    controller->labelTitle = title;
    controller->buttonSignout = signOut;
    controller->buttonCancel = cancel;
    controller->viewPopUp = card;
    controller->switchDisableMFA = toggle;
    controller->labelEmail = email;
    controller->activityIndicator = spinner;
    // The same nine views as the weak fields above, by name. A new outlet has to be added in both
    // places, and its name should match the field.
    const std::pair<const char*, std::shared_ptr<ui::View>> outlets[] = {
        {"labelDescription", description}, {"labelDisableMFA", caption}, {"labelTitle", title},
        {"buttonSignout", signOut},        {"buttonCancel", cancel},     {"viewPopUp", card},
        {"switchDisableMFA", toggle},      {"labelEmail", email},        {"activityIndicator", spinner}};
    for (const auto& [name, view] : outlets) controller->registerOutlet(name, view);
    toggle->addTarget(controller, &PVLogoutPopUpController::switchMFA, ui::ControlEvent::valueChanged);
    signOut->addTarget(controller, &PVLogoutPopUpController::logoutClicked, ui::ControlEvent::touchUpInside);
    cancel->addTarget(controller, &PVLogoutPopUpController::cancelClicked, ui::ControlEvent::touchUpInside);
  }
  // The backdrop is the only top-level view; loadView takes the first element as the controller's
  // view.
  return {backdrop};
}

}  // namespace

// Has to run before a sign-out card first loads its view. Both sides use the same constant, so the
// names can't drift apart.
void PVLogoutPopUpNib::registerNibs() {
  ui::NibRegistry::shared().registerNib(PVLogoutPopUpController::kNibName, buildCard);
}

}  // namespace keyvant
