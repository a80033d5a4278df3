#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace keyvant {

class DeleteAccount;
class PVUser;

// A row of the account chooser: the account's photo, name, e-mail and MFA summary, and at its end
// either a tick (filled on the current account) or, in manage mode, a sign-out button.
class PVAccountChooserTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVAccountChooserTableViewCell";

  PVAccountChooserTableViewCell();
  // The row's prototype: its views made and wired.
  static std::shared_ptr<PVAccountChooserTableViewCell> make();

  const std::shared_ptr<PVUser>& user() const { return user_; }
  // Fills the row from the account; none empties it.
  void setUser(std::shared_ptr<PVUser> user);
  bool showLogoutButton() const { return showLogoutButton_; }
  void setShowLogoutButton(bool show);
  // Hears the sign-out button; without one the button does nothing.
  std::weak_ptr<DeleteAccount> delegate;

  std::weak_ptr<platform::ui::Label> labelUserName;
  std::weak_ptr<platform::ui::Label> labelUserEmail;
  std::weak_ptr<platform::ui::Label> labelMFADetails;
  std::weak_ptr<platform::ui::ImageView> imageProfile;
  std::weak_ptr<platform::ui::ImageView> imageSelected;
  std::weak_ptr<platform::ui::Button> buttonLogout;

  virtual void logoutClicked();

  void layoutSubviews() override;

 private:
  std::shared_ptr<PVUser> user_;
  bool showLogoutButton_ = false;
};

}  // namespace keyvant
