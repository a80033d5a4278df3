#pragma once

#include <memory>

#include "app/PVActivityCell.h"

namespace platform::ui {
class Label;
}  // namespace platform::ui

namespace keyvant {

// The row of a new sign-in into the account.
class PVNewSigninTableViewCell : public PVActivityCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVNewSigninTableViewCell";
  PVNewSigninTableViewCell();

  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Label> labelSubtitle;
  std::weak_ptr<platform::ui::Label> labelDate;
};

}  // namespace keyvant
