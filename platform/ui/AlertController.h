#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

class AlertAction;
class BarButtonItem;
class TextField;
class View;

enum class AlertControllerStyle { actionSheet, alert };

// An alert or action sheet, presented like any screen (over the presenter, which stays). Its view
// holds a label for the title and the message, the text fields and a button per action, cancel
// last; they are built each time it appears, from what the alert holds then.
class AlertController : public ViewController {
 public:
  using TextFieldConfiguration = std::function<void(TextField&)>;

  AlertController(std::optional<std::string> title, std::optional<std::string> message,
                  AlertControllerStyle style);
  static std::shared_ptr<AlertController> make(std::optional<std::string> title,
                                               std::optional<std::string> message,
                                               AlertControllerStyle style);

  const std::optional<std::string>& message() const { return message_; }
  void setMessage(std::optional<std::string> message) { message_ = std::move(message); }
  AlertControllerStyle preferredStyle() const { return style_; }
  // Shown in place of the plain message, in its own paragraph alignment.
  struct AttributedMessage {
    AttributedString text;
    TextAlignment alignment = TextAlignment::center;
  };
  const std::optional<AttributedMessage>& attributedMessage() const { return attributedMessage_; }
  void setAttributedMessage(std::optional<AttributedMessage> message) { attributedMessage_ = std::move(message); }

  const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
  // A second cancel action is refused with a console line.
  void addAction(const std::shared_ptr<AlertAction>& action);
  const std::shared_ptr<AlertAction>& preferredAction() const { return preferredAction_; }
  // Must be one of the alert's actions; others are ignored.
  void setPreferredAction(const std::shared_ptr<AlertAction>& action);

  // The bar item an action sheet points at where it shows as a popover (a pad).
  std::shared_ptr<BarButtonItem> popoverBarButtonItem() const { return popoverBarButtonItem_.lock(); }
  void setPopoverBarButtonItem(const std::shared_ptr<BarButtonItem>& item) { popoverBarButtonItem_ = item; }

  // A screen of the alert's own shown above the actions, below the title and the message, as tall
  // as its preferred content height once laid out at the alert's width; a child of the alert
  // once it shows.
  const std::shared_ptr<ViewController>& contentViewController() const { return contentViewController_; }
  void setContentViewController(const std::shared_ptr<ViewController>& controller);

  const std::vector<std::shared_ptr<TextField>>& textFields() const { return textFields_; }
  // Alerts only: an action sheet refuses text fields with a console line.
  void addTextField(const TextFieldConfiguration& configuration = {});

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  void buildContent();
  std::vector<std::shared_ptr<AlertAction>> actionsInShowingOrder() const;
  // A tap on an action's button: dismisses the alert, then runs the handler.
  void actionTapped(const std::shared_ptr<AlertAction>& action);

  std::optional<std::string> message_;
  std::optional<AttributedMessage> attributedMessage_;
  AlertControllerStyle style_;
  std::vector<std::shared_ptr<AlertAction>> actions_;
  std::shared_ptr<AlertAction> preferredAction_;
  std::vector<std::shared_ptr<TextField>> textFields_;
  std::shared_ptr<ViewController> contentViewController_;
  std::weak_ptr<BarButtonItem> popoverBarButtonItem_;
  std::shared_ptr<View> box_;
  bool actionTaken_ = false;
};

}  // namespace platform::ui
