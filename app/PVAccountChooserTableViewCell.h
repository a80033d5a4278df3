#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace platform::ui

namespace keyvant {

class DeleteAccount;
class PVUser;
class PVView;

// A row of the account chooser: the account's photo, name, e-mail and a one-line summary of how
// it signs in, and at its end either a tick (filled on the current account) or, in sign-out mode,
// a sign-out button.
class PVAccountChooserTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVAccountChooserTableViewCell";

  PVAccountChooserTableViewCell();
  // The row's prototype: its views made and wired.
  static std::shared_ptr<PVAccountChooserTableViewCell> make();

  std::weak_ptr<platform::ui::Label> labelUserName;
  std::weak_ptr<platform::ui::Label> labelUserMFADetails;
  std::weak_ptr<platform::ui::Label> labelUserEmail;
  std::weak_ptr<PVView> viewImageBG;
  std::weak_ptr<platform::ui::ImageView> imageUser;
  std::weak_ptr<platform::ui::ImageView> imageTick;
  std::weak_ptr<platform::ui::Button> buttonClose;
  // Hears the sign-out button; without one the button does nothing.
  std::weak_ptr<DeleteAccount> delegate;

  bool showLogoutButton() const { return showLogoutButton_; }
  void setShowLogoutButton(bool show);
  const std::shared_ptr<PVUser>& user() const { return user_; }
  // Renders the row from the account; none leaves the row as it is.
  void setUser(std::shared_ptr<PVUser> user);

  // The action of buttonClose.
  virtual void buttonCloseTapped(platform::ui::Control& sender);

  void awakeFromNib() override;
  void layoutSubviews() override;

  // The sign-in summary of the row: passwordless, biometry and mode joined by " | ", or the
  // not-set-up text when there is none of them.
  static std::string summary(const PVUser& user);

 private:
  void showPhoto(const PVUser& user);

  bool showLogoutButton_ = false;
  std::shared_ptr<PVUser> user_;
};

}  // namespace keyvant
