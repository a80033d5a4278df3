#pragma once

#include <memory>

#include "platform/ui/CollectionViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace keyvant {

class PVApps;

// An installed app in the drawer: its icon and name.
class PVAppCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVAppCollectionViewCell";
  static std::shared_ptr<PVAppCollectionViewCell> make();

  std::weak_ptr<platform::ui::ImageView> imageAppIcon;
  std::weak_ptr<platform::ui::Label> labelAppName;

  const std::shared_ptr<PVApps>& app() const { return app_; }
  // The icon is not cleared first: a reused cell keeps its last icon until the new one comes.
  void setApp(std::shared_ptr<PVApps> app);

  using platform::ui::CollectionViewCell::CollectionViewCell;

 private:
  std::shared_ptr<PVApps> app_;
};

}  // namespace keyvant
