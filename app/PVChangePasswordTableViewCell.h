#pragma once

#include <memory>

#include "app/PVActivityCell.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace keyvant {

class ChangePasswordDelegate;

// The row of a changed password, with a button to change it again.
class PVChangePasswordTableViewCell : public PVActivityCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVChangePasswordTableViewCell";
  PVChangePasswordTableViewCell();

  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Label> labelSubTitle;
  std::weak_ptr<platform::ui::Label> labelDate;
  std::weak_ptr<platform::ui::Button> buttonChangePassword;
  std::weak_ptr<ChangePasswordDelegate> changePasswordDelegate;

  // Does nothing without a delegate.
  void changePassword();
};

}  // namespace keyvant
