#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
}

namespace keyvant {

class RoundedButton;

// A means of recovery as a row: a title, a description and its button. The recovery settings
// register it with their number list, which shows only numbers.
class PVSettingsRecoveryCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVSettingsRecoveryCell";

  PVSettingsRecoveryCell();

  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::Label> subTitleLabel;
  std::weak_ptr<RoundedButton> buttonAction;
};

}  // namespace keyvant
