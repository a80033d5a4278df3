/*
 * Builds a table row with a single label for its code; the content view owns it, the outlet only
 * points there.
 */
#include "app/PVBackupCodesTableViewCell.h"

#include "platform/ui/Label.h"

namespace keyvant {

namespace ui = platform::ui;

PVBackupCodesTableViewCell::PVBackupCodesTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier) {
  auto label = std::make_shared<ui::Label>(ui::Rect{20, 0, 300, 70});
  contentView()->addSubview(label);
  backupCodeLabel = label;
}

}  // namespace keyvant
