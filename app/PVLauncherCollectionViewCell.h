#pragma once

#include <memory>

#include "platform/ui/CardTransitionCollectionViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
class LayoutConstraint;
class View;
}  // namespace platform::ui

namespace keyvant {

class PVApps;

// A tile of the launcher: an app that is not installed, with its pictures.
class PVLauncherCollectionViewCell : public platform::ui::CardTransitionCollectionViewCell {
 public:
  static std::shared_ptr<PVLauncherCollectionViewCell> make(const std::string& reuseIdentifier);

  std::weak_ptr<platform::ui::Label> labelAppDesc;
  std::weak_ptr<platform::ui::Label> labelAppName;
  std::weak_ptr<platform::ui::ImageView> imageAppDesc;
  std::weak_ptr<platform::ui::ImageView> imageAppLD;
  std::weak_ptr<platform::ui::ImageView> imageAppIcon;
  std::weak_ptr<platform::ui::View> viewApp;
  std::weak_ptr<platform::ui::LayoutConstraint> trailing;
  std::weak_ptr<platform::ui::LayoutConstraint> leading;

  const std::shared_ptr<PVApps>& app() const { return app_; }
  // Fills the tile; its pictures load afterwards.
  void setApp(std::shared_ptr<PVApps> app);

  using platform::ui::CardTransitionCollectionViewCell::CardTransitionCollectionViewCell;

 private:
  std::shared_ptr<PVApps> app_;
};

}  // namespace keyvant
