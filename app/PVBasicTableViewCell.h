#pragma once

#include <memory>

#include "app/PVActivityCell.h"

namespace platform::ui {
class Label;
}  // namespace platform::ui

namespace keyvant {

// The row of any other account alert.
class PVBasicTableViewCell : public PVActivityCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVBasicTableViewCell";
  PVBasicTableViewCell();

  std::weak_ptr<platform::ui::Label> labelDate;
  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Label> labelSubtitle;
};

}  // namespace keyvant
