/*
 * Shows one switch entry at a time and keeps the last one given, so a reused row is refilled by
 * calling setPermissionData again. Flips leave through a delegate the cell does not own.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
class Switch;
}

namespace kanalytics {

class KAPIIMTableViewCellDelegate;
class KASettingsTheme;

// One privacy switch row: its title and on/off switch from a switch entry ("tracking_on",
// "sendcrash_off", "personalized_on", ...), in the settings theme's look.
class KAPIIMTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "pIIMTableViewCell";
  // Point size for a font the theme gives by name; a complete font from cellTextFont brings its
  // own.
  static constexpr double kFontNameSize = 18;

  static std::shared_ptr<KAPIIMTableViewCell> make();

  const std::string& permissionData() const { return permissionData_; }
  void setPermissionData(const std::string& entry);
  void setTcdelegate(std::weak_ptr<KAPIIMTableViewCellDelegate> delegate) { tcdelegate_ = std::move(delegate); }
  // Only stores the theme. The look changes at the next setPermissionData, so set the theme before
  // the entry.
  void setSettingsTheme(std::shared_ptr<KASettingsTheme> theme) { settingsTheme_ = std::move(theme); }
  // The switch's value-changed action.
  void statusUpdated();

  const std::shared_ptr<platform::ui::Switch>& status_switch() const { return status_switch_; }
  const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }

 private:
  void loadContent();
  void applyTheme();

  std::string permissionData_;
  // Weak, so a row never keeps its screen alive; once the delegate is gone, flips are dropped.
  std::weak_ptr<KAPIIMTableViewCellDelegate> tcdelegate_;
  std::shared_ptr<KASettingsTheme> settingsTheme_;
  std::shared_ptr<platform::ui::Switch> status_switch_;
  std::shared_ptr<platform::ui::Label> titleLabel_;
};

}  // namespace kanalytics
