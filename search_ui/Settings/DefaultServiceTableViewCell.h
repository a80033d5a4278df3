#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Nib.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
}  // namespace platform::ui

namespace searchkit {

class KSTitleLabel;

// A row of the default service chooser: the service's icon on its colour, its name, and a tick
// while it is the default.
class DefaultServiceTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "DefaultServiceTableViewCell";

  // The row's nib, registered on first use.
  static platform::ui::Nib nib();

  std::shared_ptr<platform::ui::ImageView> serviceImageView() const { return serviceImageView_.lock(); }
  std::shared_ptr<KSTitleLabel> serviceNameLabel() const { return serviceNameLabel_.lock(); }
  std::shared_ptr<platform::ui::ImageView> selectedImageView() const { return selectedImageView_.lock(); }

  const std::optional<std::string>& serviceName() const { return serviceName_; }
  // A key draws its icon; a key without one leaves the icon as it was.
  void setServiceName(std::optional<std::string> serviceName);
  const std::optional<std::string>& displayName() const { return displayName_; }
  void setDisplayName(std::optional<std::string> displayName);
  const std::optional<bool>& selectionSate() const { return selectionSate_; }
  // True shows one tick, false hides it, none changes nothing.
  void setSelectionSate(std::optional<bool> selected);

  void awakeFromNib() override;
  void prepareForReuse() override;

 private:
  void removeTicks();

  std::weak_ptr<platform::ui::ImageView> serviceImageView_;
  std::weak_ptr<KSTitleLabel> serviceNameLabel_;
  std::weak_ptr<platform::ui::ImageView> selectedImageView_;
  std::optional<std::string> serviceName_;
  std::optional<std::string> displayName_;
  std::optional<bool> selectionSate_;
};

}  // namespace searchkit
