/*
 * Lays out a centred card over a dimmed, screen-sized view in loadView(), then fills it in
 * viewDidLoad() from the texts set beforehand. All three buttons are always built, and
 * checkTitleandHideButtons() hides either the outer pair or the centre one. A tap reaches a click
 * handler, which hands its callback to runThenClose(). The outlets are weak and stay empty until
 * loadView() has run; after that the view tree keeps the controls alive.
 */
#include "app/PVAlertViewController.h"

#include <algorithm>
#include <vector>

#include "app/AppAssets.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIViewExtension.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kCardCornerRadius = 20;
constexpr double kBackdropAlpha = 0.3;
// Applies to the left and right sides only; vertically the card is centred.
constexpr double kCardMargin = 30;
constexpr double kPadding = 20;
constexpr double kTitleHeight = 30;
constexpr double kMessageHeight = 80;
constexpr double kButtonHeight = 50;


std::shared_ptr<ui::Button> makeButton(const std::string& identifier, ui::Rect frame) {
  auto button = std::make_shared<ui::Button>(frame);
  button->setAccessibilityIdentifier(identifier);
  button->setTitleColor(ui::Color::named("PVPink").value_or(ui::Color::systemBlue()));
  button->setTitleFont(AppAssets::font("NunitoSans-Bold", 16));
  return button;
}

}  // namespace

void PVAlertViewController::loadView() {
  const auto screen = ui::Application::shared().screenBounds();
  auto root = std::make_shared<ui::View>(screen);
  // Clamped so that a screen narrower than both margins gives a card of width 0 rather than a
  // negative one.
  const double width = std::max(0.0, screen.width() - 2 * kCardMargin);
  // 20 + 30 + 80 + 50 = 180, so on a screen 844 high the card starts at y = (844 - 180) / 2 = 332.
  const double height = kPadding + kTitleHeight + kMessageHeight + kButtonHeight;
  auto card =
      std::make_shared<ui::View>(ui::Rect{kCardMargin, (screen.height() - height) / 2, width, height});
  card->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  auto title = std::make_shared<ui::Label>(ui::Rect{kPadding, kPadding, width - 2 * kPadding, kTitleHeight});
  title->setFont(AppAssets::font("NunitoSans-Bold", 18));
  title->setTextAlignment(ui::TextAlignment::center);
  auto message = std::make_shared<ui::Label>(
      ui::Rect{kPadding, kPadding + kTitleHeight, width - 2 * kPadding, kMessageHeight});
  message->setFont(AppAssets::font("NunitoSans-Regular", 15));
  message->setTextAlignment(ui::TextAlignment::center);
  // Zero lifts the line limit, so a long message wraps within its 80 point height.
  message->setNumberOfLines(0);
  const double buttonY = height - kButtonHeight;
  auto left = makeButton("leftButton", {0, buttonY, width / 2, kButtonHeight});
  auto right = makeButton("rightButton", {width / 2, buttonY, width / 2, kButtonHeight});
  // Covers the same strip as the left and right buttons together, which is why one of the two sets
  // must be hidden before the card is shown.
  auto center = makeButton("centerButton", {0, buttonY, width, kButtonHeight});
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{title, message, left, right, center}) {
    card->addSubview(view);
  }
  root->addSubview(card);
  setView(root);

  // Needs this controller to be owned by a shared pointer already, since the buttons take it as
  // their target in that form.
  const auto self = sharedAs<PVAlertViewController>();
  left->addTarget(self, &PVAlertViewController::leftButtonClicked, ui::ControlEvent::touchUpInside);
  right->addTarget(self, &PVAlertViewController::rightButtonClicked, ui::ControlEvent::touchUpInside);
  center->addTarget(self, &PVAlertViewController::centerButtonClicked, ui::ControlEvent::touchUpInside);
  // Set here because viewDidLoad() and checkTitleandHideButtons() reach the controls only through
  // these fields and silently skip those that are empty.
  labelTitle = title;
  labelSubtitle = message;
  leftButton = left;
  rightButton = right;
  viewAlert = card;
  centerButton = center;
  registerOutlet("labelTitle", title);
  registerOutlet("labelSubtitle", message);
  registerOutlet("leftButton", left);
  registerOutlet("rightButton", right);
  registerOutlet("viewAlert", card);
  registerOutlet("centerButton", center);
}

void PVAlertViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (const auto label = labelTitle.lock()) label->setText(textTitle);
  if (const auto label = labelSubtitle.lock()) label->setText(textSubTitle);
  // The top-left corner stays square, as on every card of the app.
  if (const auto card = viewAlert.lock()) {
    UIViewExtension::roundCorners(
        *card, RectCorner::topRight | RectCorner::bottomLeft | RectCorner::bottomRight, kCardCornerRadius);
  }
  // The transparency is in the background colour, not in the view's own alpha, so the card on top
  // stays opaque.
  view()->setBackgroundColor(ui::Color::black().withAlphaComponent(kBackdropAlpha));
  checkTitleandHideButtons();
}

void PVAlertViewController::checkTitleandHideButtons() {
  const auto left = leftButton.lock();
  const auto right = rightButton.lock();
  const auto center = centerButton.lock();
  // Tests presence, not content. The texts start as empty strings, so a presenter who wants the
  // centre button must reset one of them to nullopt.
  const bool twoButtons = textLeftButton && textRightButton;
  if (left) left->setHidden(!twoButtons);
  if (right) right->setHidden(!twoButtons);
  if (center) center->setHidden(twoButtons);
  if (twoButtons) {
    if (left) left->setTitle(textLeftButton);
    if (right) right->setTitle(textRightButton);
  } else if (center) {
    // The centre button takes its title from the right text alone. With only a left text set, or
    // with an empty right one, it gets no title.
    center->setTitle(textRightButton && !textRightButton->empty() ? textRightButton : std::nullopt);
  }
}

void PVAlertViewController::leftButtonClicked(ui::Control&) {
  if (primaryAction) runThenClose(primaryAction);
}

void PVAlertViewController::rightButtonClicked(ui::Control&) {
  if (secondaryAction) runThenClose(secondaryAction);
}

void PVAlertViewController::centerButtonClicked(ui::Control&) {
  // The first callback present wins and the other is not run. With neither set, an empty one is
  // passed on and the card just closes.
  runThenClose(primaryAction ? primaryAction : secondaryAction);
}

void PVAlertViewController::runThenClose(Action action) {
  // The callback may let go of this card (or replace its callbacks), so both are held until it closed.
  const auto keepAlive = sharedAs<PVAlertViewController>();
  // The check matters for the centre button, the one handler that can pass an empty callback;
  // calling an empty std::function would throw.
  if (action) action();
  // What the callback showed meanwhile stays.
  UIViewControllerExtension::closeScreen(keepAlive, false);
}

}  // namespace keyvant
