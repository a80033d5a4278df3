#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewHeaderFooterView.h"
#include "search_ui/Views/SectionHeaders/HeaderViewDelegate.h"

namespace platform::ui {
class Button;
class Control;
class ImageView;
}  // namespace platform::ui

namespace searchkit {

class KSLargeSubtitleLabel;
class KSSubtitleLabel;
class KSTitleLabel;
class ServiceResultViewModel;

// The header of an All-tab service section: the service's icon, name and account over a shadowed
// strip, and the view-all button that moves to the service's own tab. Main thread.
class ServiceHeaderCellIOS11 : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* kNibName = "ServiceHeaderCellIOS11";
  static constexpr double kShadowRadius = 3;
  // Margin drawn around the icon on every side.
  static constexpr double kIconInset = 3;

  ServiceHeaderCellIOS11();
  static void registerNib();

  std::shared_ptr<platform::ui::ImageView> serviceImageView;
  std::shared_ptr<platform::ui::Button> viewAllButton;
  std::shared_ptr<platform::ui::View> sectionSeparatorView;
  std::shared_ptr<KSTitleLabel> serviceDisplayName;
  std::shared_ptr<KSSubtitleLabel> accountDisplayName;
  std::string serviceName;
  std::weak_ptr<HeaderViewDelegate> delegate;

  const std::shared_ptr<ServiceResultViewModel>& item() const { return item_; }
  // Redraws the header for the section; none leaves it as it is.
  void setItem(std::shared_ptr<ServiceResultViewModel> item);

  void setServiceimage();
  void setInnerShadow();
  void didTapViewAll(platform::ui::Control& button);

  void awakeFromNib() override;
  void prepareForReuse() override;
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

 private:
  void showAccount(const ServiceResultViewModel& model);

  std::shared_ptr<ServiceResultViewModel> item_;
};

// A header holding only an account label; registered beside the service header.
class StickyServiceHeaderCellIOS11 : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* kNibName = "StickyServiceHeaderCellIOS11";

  StickyServiceHeaderCellIOS11();
  static void registerNib();

  std::shared_ptr<KSLargeSubtitleLabel> accountDisplayName;
  std::shared_ptr<ServiceResultViewModel> item;

  void awakeFromNib() override;
};

}  // namespace searchkit
