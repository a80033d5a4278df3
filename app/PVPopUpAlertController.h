#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class Control;
class Image;
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace keyvant {

// The app's pop-up card: an optional image and title, a text, and one or two buttons. A button
// closes the card first and then runs its callback. Its views come from the nib
// "PVPopUpAlertController" (the "~ipad" layout on a pad), which wires button1 to primaryAction and
// button2 to secondaryAction.
class PVPopUpAlertController : public platform::ui::ViewController {
 public:
  using Action = std::function<void()>;

  static constexpr const char* kNibName = "PVPopUpAlertController";

  std::weak_ptr<platform::ui::Label> labelSubtitle;
  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Button> button1;
  std::weak_ptr<platform::ui::Button> button2;
  std::weak_ptr<platform::ui::ImageView> imageIcon;
  std::weak_ptr<platform::ui::View> viewPopup;
  std::weak_ptr<platform::ui::LayoutConstraint> imageWidthConstraint;
  std::weak_ptr<platform::ui::LayoutConstraint> titleLabelHeightConstraint;

  Action primaryActionBlock;
  Action secondaryActionBlock;
  std::shared_ptr<const platform::ui::Image> image;
  std::optional<std::string> titleString;
  std::optional<std::string> subTitleString;
  std::optional<std::string> primaryActionTitle;
  // Absent makes a one-button card.
  std::optional<std::string> secondaryActionTitle;

  virtual void primaryAction(platform::ui::Control& sender);
  virtual void secondaryAction(platform::ui::Control& sender);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

 private:
  void roundCard();
  void dismissThenRun(Action action);
};

}  // namespace keyvant
