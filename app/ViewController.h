#pragma once

#include <any>
#include <memory>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class View;
}  // namespace platform::ui

namespace keyvant {

// The screen of a signed-out app: sign in, or go on as a guest.
class ViewController : public platform::ui::ViewController {
 public:
  // Hides both buttons when the view loads; set before that by a screen that shows this one.
  bool hideButtons = false;

  void loadView() override;
  void viewDidLoad() override;
  // This screen's own segues carry nothing.
  void prepare(platform::ui::StoryboardSegue& /*segue*/, const std::any& /*sender*/) override {}

  std::shared_ptr<platform::ui::View> containerView() const { return containerView_.lock(); }
  std::shared_ptr<platform::ui::Button> loginButton() const { return loginButton_.lock(); }
  std::shared_ptr<platform::ui::Button> guestButton() const { return guestButton_.lock(); }
  std::shared_ptr<platform::ui::View> viewContainer() const { return viewContainer_.lock(); }

  // The guest button: the guest tab shell becomes the root, and stays the first screen of later
  // launches.
  void guestUserLogin();
  // The sign-in button: the sign-in needs the push token, so without one the user is told why
  // nothing happens.
  void authenticatorTapped();
  // What the sign-in button does, from any screen that offers a sign-in.
  static void startSignIn(const std::shared_ptr<platform::ui::ViewController>& from);

 private:
  // The feature pages turning behind the buttons.
  void showOnboarding();

  std::weak_ptr<platform::ui::View> containerView_;
  std::weak_ptr<platform::ui::Button> loginButton_;
  std::weak_ptr<platform::ui::Button> guestButton_;
  std::weak_ptr<platform::ui::View> viewContainer_;
};

}  // namespace keyvant
