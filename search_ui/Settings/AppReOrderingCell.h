#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Nib.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Color;
class Label;
}  // namespace platform::ui

namespace searchkit {

class AppReorderDataModal;
class NeverClearButton;

// A row of the order editor: a badge, then the item's name. A service shows its icon in white on
// its own colour; a portal shows its initials on a colour drawn at random each time it is shown.
class AppReOrderingCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "AppReOrderingCell";
  // A whole number from 0 to 9.
  using RandomSource = std::function<int()>;

  // The row's nib, registered on first use.
  static platform::ui::Nib nib();
  // The portal badge's colour for a draw: entry (draw modulo 8) of the kit's badge palette, so that
  // of the draws 0..9 the first two colours come up twice as often.
  static platform::ui::Color portalColor(int index);

  std::shared_ptr<platform::ui::Label> serviceNameLabel() const { return serviceNameLabel_.lock(); }
  std::shared_ptr<NeverClearButton> serviceButton() const { return serviceButton_.lock(); }
  const std::shared_ptr<AppReorderDataModal>& appReorderDataModal() const { return appReorderDataModal_; }
  // Draws the row; none changes nothing.
  void setAppReorderDataModal(std::shared_ptr<AppReorderDataModal> item);
  // The draws for portal badges; uniform by default.
  void setRandomSource(RandomSource source) { randomSource_ = std::move(source); }

  void awakeFromNib() override;

 private:
  void showService(const std::string& serviceName);
  void showPortal(const std::string& name);

  std::weak_ptr<platform::ui::Label> serviceNameLabel_;
  std::weak_ptr<NeverClearButton> serviceButton_;
  std::shared_ptr<AppReorderDataModal> appReorderDataModal_;
  RandomSource randomSource_;
};

}  // namespace searchkit
