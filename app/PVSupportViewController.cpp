/*
 * Builds and styles a page with a title over a card split into three equal tap areas. loadView
 * creates the views from fixed measurements and the root's width, wires touch targets and keeps
 * weak pointers to what it made. viewDidLoad then works through the accessors over those pointers,
 * so it relies on loadView having run. It adds the shadow and recolours the icons.
 */
#include "app/PVSupportViewController.h"

#include <string>

#include "app/AppAssets.h"
#include "app/UIViewExtension.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kSupportMargin = 20;
constexpr double kTitleTop = 100;
constexpr double kSupportTitleHeight = 30;
// The icon row and the caption must both fit in this height: the caption starts at 20 * 2 + 32 =
// 72 and ends at 92, which leaves 28 below it.
constexpr double kSupportCardHeight = 120;
constexpr double kIconSide = 32;
constexpr double kCaptionHeight = 20;

// One action of the card: the button that takes the tap, showing an icon over its caption.
struct SupportAction {
  std::shared_ptr<ui::Button> button;
  std::shared_ptr<ui::ImageView> icon;
  std::shared_ptr<ui::Label> caption;
};

// The frame is in the card's coordinates, while the icon and caption are placed in the button's
// own. For a button 100 wide the icon starts at 100 / 2 - 32 / 2 = 34, which centres it.
SupportAction makeAction(const std::string& identifier, const std::string& image, const std::string& caption,
                         ui::Rect frame, ui::View& card) {
  SupportAction action{std::make_shared<ui::Button>(frame),
                       std::make_shared<ui::ImageView>(ui::Image::named(image)),
                       std::make_shared<ui::Label>()};
  action.icon->setFrame({frame.width() / 2 - kIconSide / 2, kSupportMargin, kIconSide, kIconSide});
  action.caption->setFrame({0, kSupportMargin * 2 + kIconSide, frame.width(), kCaptionHeight});
  action.caption->setText(caption);
  action.caption->setTextAlignment(ui::TextAlignment::center);
  action.caption->setFont(AppAssets::font("NunitoSans-Regular", 14));
  action.button->setAccessibilityIdentifier(identifier);
  action.button->addSubview(action.icon);
  action.button->addSubview(action.caption);
  card.addSubview(action.button);
  return action;
}

}  // namespace

void PVSupportViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().width() - 2 * kSupportMargin;

  auto title = std::make_shared<ui::Label>(ui::Rect{kSupportMargin, kTitleTop, width, kSupportTitleHeight});
  title->setText("Help desk");
  title->setFont(AppAssets::font("NunitoSans-Bold", 18));
  auto card = std::make_shared<ui::View>(
      ui::Rect{kSupportMargin, kTitleTop + kSupportTitleHeight + kSupportMargin, width, kSupportCardHeight});
  card->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  root->addSubview(title);
  root->addSubview(card);

  // On a root 340 wide the card is 340 - 2 * 20 = 300, so the buttons start at 0, 100 and 200 and
  // meet without gaps.
  const double third = width / 3;
  const auto add =
      makeAction("buttonAdd", "support_add_ticket", "Add ticket", {0, 0, third, kSupportCardHeight}, *card);
  const auto chat =
      makeAction("buttonChat", "support_live_chat", "Live chat", {third, 0, third, kSupportCardHeight}, *card);
  const auto call =
      makeAction("buttonCall", "support_call", "Call", {2 * third, 0, third, kSupportCardHeight}, *card);
  const auto self = sharedAs<PVSupportViewController>();
  add.button->addTarget(self, &PVSupportViewController::addTicket, ui::ControlEvent::touchUpInside);
  chat.button->addTarget(self, &PVSupportViewController::showLiveChat, ui::ControlEvent::touchUpInside);

  registerOutlet("labelTitleHelpa", title);
  registerOutlet("viewButtons", card);
  registerOutlet("buttonAdd", add.button);
  registerOutlet("buttonChat", chat.button);
  registerOutlet("buttonCall", call.button);
  // The members are weak because the view tree under the root owns the views; the strong pointers
  // held here end with this method.
  labelTitleHelpa_ = title;
  viewButtons_ = card;
  buttonAdd_ = add.button;
  buttonChat_ = chat.button;
  buttonCall_ = call.button;
  imageAdd_ = add.icon;
  imageChat_ = chat.icon;
  imageCall_ = call.icon;
  labelAdd_ = add.caption;
  labelChat_ = chat.caption;
  labelCall_ = call.caption;
}

void PVSupportViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // Layout is forced first so that the shadow is made for the card at its laid-out size.
  view()->setNeedsLayout();
  view()->layoutIfNeeded();
  if (const auto card = viewButtons()) UIViewExtension::dropShadow(*card);
  // The icons take the accent colour whatever colour their images have.
  const auto accent = ui::Color::named("PVPink").value_or(ui::Color::systemPurple());
  for (const auto& icon : {imageCall(), imageAdd(), imageChat()}) {
    if (!icon) continue;
    // The tint only shows on an image drawn as a template, and the template is a separate image,
    // so it has to be set back on the icon. An icon without an image still gets its tint.
    if (const auto image = icon->image())
      icon->setImage(image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate));
    icon->setTintColor(accent);
  }
}

}  // namespace keyvant
