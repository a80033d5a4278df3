#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Nib.h"

namespace platform::ui {
class ImageView;
}  // namespace platform::ui

namespace searchkit {

class KSTitleLabel;

// A tile of the service grid: the service's round icon over its name.
class ServiceReorderCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kNibName = "ServiceReorderCollectionViewCell";

  // The tile's nib, registered on first use.
  static platform::ui::Nib nib();

  std::shared_ptr<platform::ui::ImageView> serviceImageView() const { return serviceImageView_.lock(); }
  std::shared_ptr<KSTitleLabel> serviceNameLabel() const { return serviceNameLabel_.lock(); }
  const std::optional<std::string>& serviceName() const { return serviceName_; }
  // A key adds its round icon, when it has one, and shows its display name.
  void setServiceName(std::optional<std::string> serviceName);
  const std::optional<std::string>& displayName() const { return displayName_; }
  void setDisplayName(std::optional<std::string> displayName);

  // The icons of earlier keys go, so that they do not pile up.
  void prepareForReuse() override;

 private:
  std::weak_ptr<platform::ui::ImageView> serviceImageView_;
  std::weak_ptr<KSTitleLabel> serviceNameLabel_;
  std::optional<std::string> serviceName_;
  std::optional<std::string> displayName_;
};

}  // namespace searchkit
