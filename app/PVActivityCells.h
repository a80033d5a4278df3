#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace keyvant {

class ChangePasswordDelegate;

// The rows of the recent activity list: a title, a place and how long ago.
class PVActivityCell : public platform::ui::TableViewCell {
 public:
  // Sets each label, clearing those whose value is missing, so that a reused row keeps nothing
  // of the entry it showed before.
  void show(const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
            const std::optional<std::string>& date);

 protected:
  explicit PVActivityCell(const char* reuseIdentifier);

  std::weak_ptr<platform::ui::Label> title_;
  std::weak_ptr<platform::ui::Label> subtitle_;
  std::weak_ptr<platform::ui::Label> date_;
};

class PVNewSigninTableViewCell : public PVActivityCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVNewSigninTableViewCell";
  PVNewSigninTableViewCell();

  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Label> labelSubtitle;
  std::weak_ptr<platform::ui::Label> labelDate;
};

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

class PVBasicTableViewCell : public PVActivityCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVBasicTableViewCell";
  PVBasicTableViewCell();

  std::weak_ptr<platform::ui::Label> labelDate;
  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Label> labelSubtitle;
};

}  // namespace keyvant
