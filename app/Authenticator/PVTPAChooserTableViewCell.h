#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace keyvant {

class PVUser;
class PVView;

// A row of the sync-account chooser: the account's photo, name and e-mail, and a tick on the
// preferred sync account, whose row takes no taps.
class PVTPAChooserTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVTPAChooserTableViewCell";
  static constexpr double kPhotoCornerRadius = 12;

  PVTPAChooserTableViewCell();
  // The row's prototype: its views made.
  static std::shared_ptr<PVTPAChooserTableViewCell> make();

  std::weak_ptr<platform::ui::Label> labelUserName;
  std::weak_ptr<platform::ui::Label> labelUserEmail;
  std::weak_ptr<PVView> viewImageBG;
  std::weak_ptr<platform::ui::ImageView> imageUser;
  std::weak_ptr<platform::ui::ImageView> imageTick;

  const std::shared_ptr<PVUser>& user() const { return user_; }
  // Configures the row from the account; none changes nothing.
  void setUser(std::shared_ptr<PVUser> user);

 private:
  void showPhoto(const PVUser& user);

  std::shared_ptr<PVUser> user_;
};

}  // namespace keyvant
