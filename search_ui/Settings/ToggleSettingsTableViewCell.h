#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Control;
class Switch;
}  // namespace platform::ui

namespace searchkit {

class KSSubtitleLabel;
class KSTitleLabel;
class ToggleSettingsTableViewCellDelegate;

enum class ToggleSettingsType { resultHighlight, pullToRefresh };

// The settings row with a switch. It stores nothing itself: a change goes to the delegate. Main
// thread.
class ToggleSettingsTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "ToggleSettingsTableViewCell";
  static constexpr double kRowHeight = 70;
  static constexpr double kTitleFontSize = 16;
  static constexpr double kHintFontSize = 13;

  explicit ToggleSettingsTableViewCell(std::string reuseIdentifier = kNibName);
  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  std::shared_ptr<KSTitleLabel> settingsNameLabel() const { return settingsNameLabel_.lock(); }
  std::shared_ptr<KSSubtitleLabel> hintLabel() const { return hintLabel_.lock(); }
  std::shared_ptr<platform::ui::Switch> settingsSwitch() const { return settingsSwitch_.lock(); }

  std::shared_ptr<ToggleSettingsTableViewCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ToggleSettingsTableViewCellDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  std::optional<ToggleSettingsType> type;
  const std::optional<bool>& switchedOn() const { return switchedOn_; }
  // A value tints the switch and sets it; none changes nothing.
  void setSwitchedOn(std::optional<bool> on);
  const std::optional<std::string>& name() const { return name_; }
  // A value goes into the title label.
  void setName(std::optional<std::string> name);
  // Kept only: nothing shows it.
  std::optional<std::string> hint;

  // The switch's value-changed action.
  virtual void switchValueChanged(platform::ui::Control& sender);

  void awakeFromNib() override;

 private:
  std::weak_ptr<KSTitleLabel> settingsNameLabel_;
  std::weak_ptr<KSSubtitleLabel> hintLabel_;
  std::weak_ptr<platform::ui::Switch> settingsSwitch_;
  std::weak_ptr<ToggleSettingsTableViewCellDelegate> delegate_;
  std::optional<bool> switchedOn_;
  std::optional<std::string> name_;
};

}  // namespace searchkit
