#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class Control;
class Label;
}  // namespace platform::ui

namespace keyvant {

// A reusable alert card with a left and a right button, or one centre button when a button text
// is absent. The presenter fills the texts and callbacks before the view loads; later changes are
// not shown. Unlike the pop-up, a button runs its callback before the card closes.
class PVAlertViewController : public platform::ui::ViewController {
 public:
  using Action = std::function<void()>;

  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Label> labelSubtitle;
  std::weak_ptr<platform::ui::Button> leftButton;
  std::weak_ptr<platform::ui::Button> rightButton;
  std::weak_ptr<platform::ui::View> viewAlert;
  std::weak_ptr<platform::ui::Button> centerButton;

  std::optional<std::string> textTitle = "";
  std::optional<std::string> textSubTitle = "";
  std::optional<std::string> textLeftButton = "";
  std::optional<std::string> textRightButton = "";
  Action primaryAction;
  Action secondaryAction;

  // Both button texts present (even empty): left and right buttons; otherwise the centre one.
  virtual void checkTitleandHideButtons();
  // Runs `primaryAction` and closes the card; without the callback the card stays.
  virtual void leftButtonClicked(platform::ui::Control& sender);
  // Runs `secondaryAction` and closes the card; without the callback the card stays.
  virtual void rightButtonClicked(platform::ui::Control& sender);
  // Runs `primaryAction`, else `secondaryAction`, and always closes the card.
  virtual void centerButtonClicked(platform::ui::Control& sender);

  void loadView() override;
  void viewDidLoad() override;

 private:
  void runThenClose(Action action);
};

}  // namespace keyvant
