/*
 * Shows an alert or action sheet as a box of stacked rows over a dimmed full-screen view. Actions,
 * text fields and an optional content controller are collected first, and viewWillAppear then
 * builds the box from them afresh. A tap goes through actionTapped, which dismisses the alert and
 * runs the action's handler when that is done. Changes made while the box is showing do not add or
 * remove rows.
 */
#include "platform/ui/AlertController.h"

#include <algorithm>

#include "platform/foundation/Console.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace platform::ui {
namespace {

constexpr double kAlertWidth = 270;
constexpr double kSheetMargin = 8;
// Height of each title, message, text field and action row, whatever its text; only the content
// controller's view sets its own.
constexpr double kRowHeight = 44;
constexpr double kActionFontSize = 17;

// The row's title as the platform draws it: a sheet's cancel row in bold.
std::shared_ptr<Label> actionTitleLabel(const AlertAction& action, AlertControllerStyle style, double width) {
  auto label = std::make_shared<Label>(Rect(0, 0, width, kRowHeight));
  label->setText(action.title());
  const bool bold = style == AlertControllerStyle::actionSheet && action.style() == AlertActionStyle::cancel;
  label->setFont(bold ? Font::boldSystemFont(kActionFontSize) : Font::systemFont(kActionFontSize));
  if (action.titleTextColor()) label->setTextColor(*action.titleTextColor());
  label->setTextAlignment(action.titleTextAlignment());
  return label;
}

}  // namespace

AlertController::AlertController(std::optional<std::string> title, std::optional<std::string> message,
                                 AlertControllerStyle style)
    : message_(std::move(message)), style_(style) {
  setTitle(std::move(title));
  setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
}

std::shared_ptr<AlertController> AlertController::make(std::optional<std::string> title,
                                                       std::optional<std::string> message,
                                                       AlertControllerStyle style) {
  return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

// Null is dropped here, so the other methods can use the entries of actions_ unchecked. The first
// cancel action wins and a later one is refused.
void AlertController::addAction(const std::shared_ptr<AlertAction>& action) {
  if (!action) return;
  const bool hasCancel = std::any_of(actions_.begin(), actions_.end(), [](const auto& each) {
    return each->style() == AlertActionStyle::cancel;
  });
  if (action->style() == AlertActionStyle::cancel && hasCancel) {
    Console::log("Refusing a second cancel action in an alert");
    return;
  }
  actions_.push_back(action);
}

void AlertController::setPreferredAction(const std::shared_ptr<AlertAction>& action) {
  // An action has to be added before it can be preferred; an unknown one, or null, leaves the
  // present choice as it was.
  if (std::find(actions_.begin(), actions_.end(), action) != actions_.end()) preferredAction_ = action;
}

void AlertController::setContentViewController(const std::shared_ptr<ViewController>& controller) {
  // Only a controller this alert has adopted is detached; one set but not yet shown has no tie to
  // undo.
  if (contentViewController_ && contentViewController_->parent().get() == this) {
    contentViewController_->removeFromParent();
  }
  contentViewController_ = controller;
}

void AlertController::addTextField(const TextFieldConfiguration& configuration) {
  if (style_ == AlertControllerStyle::actionSheet) {
    Console::log("Refusing a text field in an action sheet");
    return;
  }
  auto field = std::make_shared<TextField>();
  // Configured once, as it is added; the same field object is then reused each time the box is
  // built.
  if (configuration) configuration(*field);
  textFields_.push_back(field);
}

void AlertController::loadView() {
  auto view = std::make_shared<View>(Application::shared().screenBounds());
  view->setBackgroundColor(Color::black().withAlphaComponent(0.4));
  setView(view);
}

void AlertController::viewWillAppear(bool) {
  // Cleared on each showing, or an alert presented again would ignore its taps.
  actionTaken_ = false;
  buildContent();
}

// A tapped action's handler is not lost by this, since actionTapped has copied it into the
// dismissal beforehand.
void AlertController::viewDidDisappear(bool) {
  // Handlers often capture the alert; once it has gone they are never needed again.
  for (const auto& action : actions_) action->handler_ = nullptr;
}

void AlertController::buildContent() {
  auto root = view();
  // The old box goes first, so that showing the alert again does not stack a second one on it.
  if (box_) box_->removeFromSuperview();
  const Rect screen = root->bounds();
  const double width =
      style_ == AlertControllerStyle::alert ? kAlertWidth : screen.width() - 2 * kSheetMargin;
  // The height stays 0 until the rows are in and y holds their total.
  box_ = std::make_shared<View>(Rect(0, 0, width, 0));
  double y = 0;
  // Puts a row at the current y and moves y down, so the order of calls is the order on screen.
  auto place = [&](const std::shared_ptr<View>& row) {
    row->setFrame({0, y, width, kRowHeight});
    box_->addSubview(row);
    y += kRowHeight;
  };
  auto placeText = [&](const std::optional<std::string>& text) {
    if (!text) return;
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setNumberOfLines(0);
    label->setTextAlignment(TextAlignment::center);
    place(label);
  };
  placeText(title());
  // An attributed message takes the place of the plain one, and brings its own alignment.
  if (attributedMessage_) {
    auto label = std::make_shared<Label>();
    label->setAttributedText(attributedMessage_->text);
    label->setNumberOfLines(0);
    label->setTextAlignment(attributedMessage_->alignment);
    place(label);
  } else {
    placeText(message_);
  }
  if (contentViewController_) {
    // Adopted here rather than when set: an alert's subclass may set it while being made.
    if (contentViewController_->parent().get() != this) addChild(contentViewController_);
    const auto content = contentViewController_->view();
    content->setFrame({0, y, width, 0});
    box_->addSubview(content);
    // Laid out at the alert's width first, so that its preferred height is known.
    content->layoutIfNeeded();
    const double height = contentViewController_->preferredContentSize().height;
    content->setFrame({0, y, width, height});
    y += height;
  }
  for (const auto& field : textFields_) place(field);
  // The alert owns the box, which owns the buttons; a strong pointer in their closures would close
  // a cycle and keep the alert alive.
  auto weakSelf = std::weak_ptr<AlertController>(sharedAs<AlertController>());
  for (const auto& action : actionsInShowingOrder()) {
    auto button = std::make_shared<Button>();
    button->setTitle(action->title());
    button->setEnabled(action->isEnabled());
    button->setSelected(action->isChecked());
    button->addAction(
        [weakSelf, weakAction = std::weak_ptr<AlertAction>(action)](Control&) {
          auto self = weakSelf.lock();
          auto tapped = weakAction.lock();
          if (self && tapped) self->actionTapped(tapped);
        },
        ControlEvent::touchUpInside);
    // Lets AlertAction::setEnabled reach the button now on screen.
    action->button_ = button;
    place(button);
    button->addSubview(actionTitleLabel(*action, style_, width));
  }
  const double x = (screen.width() - width) / 2;
  // An alert is centred and a sheet sits just above the bottom edge. With four rows, y is 176; on
  // a 390 by 844 screen an alert lands at x 60, top 334, and a sheet, 374 wide, at x 8, top 660.
  const double top =
      style_ == AlertControllerStyle::alert ? (screen.height() - y) / 2 : screen.height() - y - kSheetMargin;
  box_->setFrame({x, top, width, y});
  root->addSubview(box_);
}

std::vector<std::shared_ptr<AlertAction>> AlertController::actionsInShowingOrder() const {
  auto ordered = actions_;
  // Moves the cancel action to the end and keeps the others in the order added: cancel, A, B shows
  // as A, B, cancel. It works on a copy, so actions_ keeps its order.
  std::stable_partition(ordered.begin(), ordered.end(),
                        [](const auto& action) { return action->style() != AlertActionStyle::cancel; });
  return ordered;
}

void AlertController::actionTapped(const std::shared_ptr<AlertAction>& action) {
  // A second tap while the dismissal is under way is ignored, so at most one handler runs for each
  // showing.
  if (actionTaken_ || !action->isEnabled()) return;
  actionTaken_ = true;
  // The handler is copied because viewDidDisappear clears the action's own, which may happen
  // before this completion runs. The captured action stays alive for the call.
  dismiss(true, [action, handler = action->handler_] {
    if (handler) handler(*action);
  });
}

}  // namespace platform::ui
