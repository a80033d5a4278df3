#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ActivityIndicatorView;
class Label;
class View;
}  // namespace platform::ui

namespace keyvant {

class RoundedButton;

// One recovery number as the list shows it.
class PVSettingsMobileCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "MobileNumberTableViewCell";

  PVSettingsMobileCell();

  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<RoundedButton> buttonAction;
  std::weak_ptr<platform::ui::View> primaryIndicator;
  // Turns beside the delete button while the number's deletion runs.
  std::weak_ptr<platform::ui::ActivityIndicatorView> deletionSpinner;
};

}  // namespace keyvant
