#pragma once

namespace searchkit {

class ToggleSettingsTableViewCell;

// Hears a settings switch row whose switch a person changed.
class ToggleSettingsTableViewCellDelegate {
 public:
  virtual ~ToggleSettingsTableViewCellDelegate() = default;
  virtual void valueChanged(ToggleSettingsTableViewCell& cell) = 0;
};

}  // namespace searchkit
