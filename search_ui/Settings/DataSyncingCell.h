#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ActivityIndicatorView;
class ImageView;
}  // namespace platform::ui

namespace searchkit {

class KSSubtitleLabel;
class KSTitleLabel;

// The settings row of a manual download: icon, title, the last-sync line and a spinner shown while
// a download started from the row runs. Main thread, but for stopActivityIndicator.
class DataSyncingCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "DataSyncingCell";
  static constexpr double kRowHeight = 60;
  static constexpr double kTitleFontSize = 16;
  static constexpr double kLastSyncFontSize = 15;

  explicit DataSyncingCell(std::string reuseIdentifier = kNibName);
  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  std::shared_ptr<platform::ui::ImageView> settingsIV() const { return settingsIV_.lock(); }
  std::shared_ptr<KSTitleLabel> settingName() const { return settingName_.lock(); }
  std::shared_ptr<platform::ui::ActivityIndicatorView> activityLoadingView() const {
    return activityLoadingView_.lock();
  }
  std::shared_ptr<KSSubtitleLabel> lastSyncTime() const { return lastSyncTime_.lock(); }

  const std::optional<std::string>& imageName() const { return imageName_; }
  // Draws the icon as the drill-down row does.
  void setImageName(std::optional<std::string> imageName);

  // Shows and spins the indicator.
  virtual void startActivityIndicator();
  // Callable from any thread: the indicator stops and hides on the main queue.
  virtual void stopActivityIndicator();

  void awakeFromNib() override;
  // The spinner belongs to the row whose download runs: a row reused for another shows none.
  void prepareForReuse() override;

 private:
  void hideActivityIndicator();

  std::weak_ptr<platform::ui::ImageView> settingsIV_;
  std::weak_ptr<KSTitleLabel> settingName_;
  std::weak_ptr<platform::ui::ActivityIndicatorView> activityLoadingView_;
  std::weak_ptr<KSSubtitleLabel> lastSyncTime_;
  std::optional<std::string> imageName_;
};

}  // namespace searchkit
