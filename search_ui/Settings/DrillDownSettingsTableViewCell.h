#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
}

namespace searchkit {

class KSSubtitleLabel;
class KSTitleLabel;

// The settings row that leads to another screen: icon, title and, for the default service, the
// current choice. Main thread.
class DrillDownSettingsTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "DrillDownSettingsTableViewCell";
  static constexpr double kRowHeight = 60;
  static constexpr double kTitleFontSize = 16;

  explicit DrillDownSettingsTableViewCell(std::string reuseIdentifier = kNibName);
  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  std::shared_ptr<platform::ui::ImageView> settingsImageView() const { return settingsImageView_.lock(); }
  std::shared_ptr<KSTitleLabel> settingsNameLabel() const { return settingsNameLabel_.lock(); }
  std::shared_ptr<KSSubtitleLabel> selectionItemLabel() const { return selectionItemLabel_.lock(); }

  const std::optional<std::string>& imageName() const { return imageName_; }
  // Draws the icon of that name (see showSettingsIcon).
  void setImageName(std::optional<std::string> imageName);
  const std::optional<std::string>& name() const { return name_; }
  // A value goes into the title label.
  void setName(std::optional<std::string> name);

  void awakeFromNib() override;
  // The current choice belongs to one row only: a row reused for another shows none.
  void prepareForReuse() override;

 private:
  std::weak_ptr<platform::ui::ImageView> settingsImageView_;
  std::weak_ptr<KSTitleLabel> settingsNameLabel_;
  std::weak_ptr<KSSubtitleLabel> selectionItemLabel_;
  std::optional<std::string> imageName_;
  std::optional<std::string> name_;
};

}  // namespace searchkit
