#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
}

namespace keyvant {

// One backup code, grouped for reading.
class PVBackupCodesTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVBackupCodesTableViewCell";

  PVBackupCodesTableViewCell();

  std::weak_ptr<platform::ui::Label> backupCodeLabel;
};

}  // namespace keyvant
