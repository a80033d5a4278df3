#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewHeaderFooterView.h"

namespace searchkit {

class KSHeaderLabel;

// A section header of the settings screen; the screen styles its label.
class SettingsHeaderViewCell : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* kNibName = "SettingsHeaderViewCell";
  static constexpr double kHeight = 35;

  explicit SettingsHeaderViewCell(std::string reuseIdentifier = kNibName);
  // Adds the header's nib to the kit's nibs, under its class name.
  static void registerNib();

  std::shared_ptr<KSHeaderLabel> headerName() const { return headerName_.lock(); }

 private:
  std::weak_ptr<KSHeaderLabel> headerName_;
};

}  // namespace searchkit
