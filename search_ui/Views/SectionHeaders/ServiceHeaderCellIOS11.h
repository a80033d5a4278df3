#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewHeaderFooterView.h"
#include "search_ui/Views/SectionHeaders/HeaderViewDelegate.h"

namespace platform::ui {
class Button;
class ImageView;
}  // namespace platform::ui

namespace searchkit {

class KSSubtitleLabel;
class KSTitleLabel;
class ServiceResultViewModel;

// The header of an All-tab service section: the service's icon and name, its result count and
// account, and the view-all button.
class ServiceHeaderCellIOS11 : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* kNibName = "ServiceHeaderCellIOS11";

  ServiceHeaderCellIOS11();
  static void registerNib();

  const std::shared_ptr<ServiceResultViewModel>& item() const { return item_; }
  // Shows the section's service, result count and account; none empties the header.
  void setItem(std::shared_ptr<ServiceResultViewModel> item);
  std::weak_ptr<HeaderViewDelegate> delegate;

  void awakeFromNib() override;
  void viewAllTapped();

  std::shared_ptr<platform::ui::ImageView> serviceIcon;
  std::shared_ptr<KSTitleLabel> serviceNameLabel;
  std::shared_ptr<KSSubtitleLabel> resultCountLabel;
  std::shared_ptr<KSSubtitleLabel> accountNameLabel;
  std::shared_ptr<platform::ui::Button> viewAllButton;

 private:
  std::shared_ptr<ServiceResultViewModel> item_;
};

// A service header the table registers and does not use.
class StickyServiceHeaderCellIOS11 : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* kNibName = "StickyServiceHeaderCellIOS11";

  StickyServiceHeaderCellIOS11() : TableViewHeaderFooterView(kNibName) {}
  static void registerNib();
};

}  // namespace searchkit
