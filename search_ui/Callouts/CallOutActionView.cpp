/*
 * Shows a card's quick actions as a centred row of square buttons and carries out the one tapped.
 * setUpQuickActions turns quickActionComponents into buttons and works out quickActionWidth;
 * layoutSubviews then gives the buttons their frames. A button doesn't hold its value: on a tap,
 * its handler looks the value up in quickActionComponents by the field's label, so that list has
 * to stay in place after the buttons are made. The mail, call, chat and group handlers end quietly
 * when the value is missing.
 */
#include "search_ui/Callouts/CallOutActionView.h"

#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/QuickActions/IntentActionHandler.h"
#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"
#include "search_ui/Utils/SnackbarUtils.h"
#include "search_ui/Utils/ViewExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Colors = ColorConstants::Components;

// Kept above the card's other views.
constexpr double kBarZPosition = 999999999;
constexpr double kBarCornerRadius = 15;
constexpr double kBarBorderWidth = 0.5;

// Ties a field to its button's image and to the member function that a tap calls.
struct ButtonKind {
  CallOutFields::Field field;
  const char* image;
  void (CallOutActionView::*action)();
};

// A new kind of quick action needs a row here as well as a handler. A field without a row still
// gets a button, but one with no image and no action.
constexpr ButtonKind kButtonKinds[] = {
    {CallOutFields::emailId, "searchsdk-send-mail", &CallOutActionView::didPressedOn_Email},
    {CallOutFields::kuid, "searchsdk-start-chat", &CallOutActionView::didPressedOn_Chat},
    {CallOutFields::mobileNumber, "searchsdk-start-call", &CallOutActionView::didPressedOn_Call},
    {CallOutFields::triboGroup, "searchsdk-service-tribo-colored",
     &CallOutActionView::didPressedOn_TriboGroup},
    {CallOutFields::jabbroChannel, "searchsdk-service-jabbro-colored",
     &CallOutActionView::didPressedOn_JabbroChannel},
    {CallOutFields::supportEmail, "searchsdk-service-helpa-colored",
     &CallOutActionView::didPressedOn_SupportMail},
};

// Gives the text the handlers search by. Buttons are chosen the other way round, from label to
// field through typeFor, so a component's label must equal its field's description for a tap to
// find the value.
std::string labelOf(CallOutFields::Field field) { return CallOutFields(field).description(); }

}  // namespace

// Sets up the stack but doesn't add it to the view; setUpQuickActions does that once there are
// buttons to show. The bar's own colours and border come from awakeFromNib.
CallOutActionView::CallOutActionView(ui::Rect frame)
    : View(frame), quickActionStack(std::make_shared<ui::StackView>()) {
  quickActionStack->setAxis(ui::View::Axis::horizontal);
  quickActionStack->setAlignment(ui::StackView::Alignment::center);
  quickActionStack->setDistribution(ui::StackView::Distribution::equalSpacing);
  quickActionStack->setTranslatesAutoresizingMaskIntoConstraints(false);
}

void CallOutActionView::awakeFromNib() {
  View::awakeFromNib();
  setBackgroundColor(Colors::CalloutActionView::backgrundColor());
  layer().zPosition = kBarZPosition;
  layer().cornerRadius = kBarCornerRadius;
  layer().borderWidth = kBarBorderWidth;
  layer().borderColor = Colors::SeparatorLine::BackgroundColor();
  setTranslatesAutoresizingMaskIntoConstraints(false);
}

// Assigns the border colour again because awakeFromNib does so just once, and the border would
// otherwise keep the colour of the earlier appearance.
void CallOutActionView::traitCollectionDidChange(const ui::TraitCollection& previous) {
  View::traitCollectionDidChange(previous);
  // The separator colour has a dark and a light side.
  layer().borderColor = Colors::SeparatorLine::BackgroundColor();
}

std::optional<std::string> CallOutActionView::componentValue(const std::string& label) const {
  return vauleFor(quickActionComponents, label);
}

void CallOutActionView::didPressedOn_Call() {
  if (const auto number = componentValue(labelOf(CallOutFields::mobileNumber))) {
    IntentActionHandler::makePhoneCall(*number);
  }
}

void CallOutActionView::didPressedOn_Email() {
  if (const auto address = componentValue(labelOf(CallOutFields::emailId)))
    IntentActionHandler::sendNewMail(*address);
}

void CallOutActionView::didPressedOn_Chat() {
  const auto kuid = componentValue(labelOf(CallOutFields::kuid));
  if (!kuid) return;
  // Only a decimal id makes a chat link.
  if (const auto id = KeloSearchKit::kuidNumber(*kuid)) KeloAppsDeepLinkUtil::chatUsingJabbro(*id, empName);
}

void CallOutActionView::didPressedOn_SupportMail() {
  if (const auto address = componentValue(labelOf(CallOutFields::supportEmail))) {
    IntentActionHandler::sendNewMail(*address);
  }
}

// Shared by the two group buttons, which differ in label and opener. A missing value does nothing,
// while a value that isn't a URL shows kInvalidURLMessage and never reaches the opener.
void CallOutActionView::openGroupURL(const std::string& label, void (*opener)(const platform::URL&)) {
  const auto value = componentValue(label);
  if (!value) return;
  const auto url = platform::URL::make(*value);
  if (!url) {
    SnackbarUtils::showMessageWithDismiss(kInvalidURLMessage);
    return;
  }
  opener(*url);
}

void CallOutActionView::didPressedOn_TriboGroup() {
  openGroupURL(labelOf(CallOutFields::triboGroup), &KeloAppsDeepLinkUtil::openInTriboAppWithURL);
}

void CallOutActionView::didPressedOn_JabbroChannel() {
  openGroupURL(labelOf(CallOutFields::jabbroChannel), &KeloAppsDeepLinkUtil::openInJabbroAppWithURL);
}

std::shared_ptr<ui::Button> CallOutActionView::createquickActionComponent(const std::string& forKey,
                                                                          const std::string&) {
  auto button = std::make_shared<ui::Button>();
  const auto field = CallOutFields::typeFor(forKey);
  const ButtonKind* kind = nullptr;
  // The loop runs on after a match, which is harmless to the result as the table names a field at
  // most once. An unknown label leaves field empty and kind null.
  for (const auto& each : kButtonKinds) {
    if (field && *field == each.field) kind = &each;
  }
  if (kind) {
    const auto tint = Colors::CalloutActionView::tintColor();
    auto image = ui::Image::named(kind->image, KeloSearchKit::frameworkBundle());
    // As a template the image is drawn in the button's tint colour and its own colours are
    // ignored, which gives the icons one look.
    if (image) image = image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
    button->setImage(image, ui::ControlState::normal);
    button->setImage(image, ui::ControlState::selected);
    button->setTintColor(tint);
    button->setAccessibilityIdentifier(kind->image);
    button->addTarget(sharedAs<CallOutActionView>(), kind->action, ui::ControlEvent::touchUpInside);
  }
  button->setSelected(false);
  // The bar's height is both width and height of the button. These constants are fixed at
  // creation, so the bar needs its final height before setUpQuickActions runs.
  const double side = frame().height();
  ui::LayoutConstraint::activate({button->widthAnchor().constraintEqualToConstant(side),
                                  button->heightAnchor().constraintEqualToConstant(side)});
  return button;
}

// Call it after quickActionComponents is filled and the frame has its height. Nothing is cleared
// first: a further call adds its buttons to those already in the stack, while quickActionWidth
// counts just the new ones.
void CallOutActionView::setUpQuickActions() {
  const double side = frame().height();
  double buttonsWidth = 0;
  int count = 0;
  for (const auto& component : quickActionComponents) {
    auto button = createquickActionComponent(component.dataLabel, component.dataValue);
    quickActionStack->addArrangedSubview(button);
    ++count;
    buttonsWidth += side;
  }
  quickActionStack->setSpacing(stackViewSpacing);
  // The stack must be inside this view before the centre constraints below are activated, because
  // they relate the two and need a common ancestor.
  addSubview(quickActionStack);
  ui::LayoutConstraint::activate({quickActionStack->centerXAnchor().constraintEqualTo(centerXAnchor()),
                                  quickActionStack->centerYAnchor().constraintEqualTo(centerYAnchor())});
  // Gaps lie between buttons, hence count - 1: with a height of 40 and a spacing of 10, three
  // buttons need 120 + 20 plus the two insets. An empty bar is 0 wide, as the formula would
  // otherwise give the insets less one gap.
  quickActionWidth = count == 0 ? 0
                                : buttonsWidth + (count - 1) * stackViewSpacing + stackviewInsetLeftConst +
                                      stackviewInsetRightConst;
  // Asks for a layout pass, since the new buttons have no frames until layoutSubviews sets them.
  setNeedsLayout();
  shadow(*this, true);
}

void CallOutActionView::layoutSubviews() {
  View::layoutSubviews();
  // A stack here arranges nothing itself: the buttons go end to end and the stack in the middle.
  const double side = frame().height();
  const auto& buttons = quickActionStack->arrangedSubviews();
  double x = 0;
  for (const auto& button : buttons) {
    button->setFrame({{x, 0}, {side, side}});
    x += side + stackViewSpacing;
  }
  // The loop leaves one spacing too many after the last button. For three buttons of 40 with a
  // spacing of 10, x ends at 150 and the width is 140; in a bar 200 wide the stack then starts at
  // 30. With no buttons the width is 0 instead of a negative spacing.
  const double stackWidth = buttons.empty() ? 0 : x - stackViewSpacing;
  quickActionStack->setFrame({{(frame().width() - stackWidth) / 2, 0}, {stackWidth, side}});
}

}  // namespace searchkit
