#pragma once

#include <memory>
#include <optional>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableViewCell.h"
#include "search_ui/Callouts/RowData.h"

namespace searchkit {

// A card row with a button of its own that acts on the row's value: dials a phone number, writes
// to an address, or does nothing for plain data. No screen builds it. Main thread; build it from
// its nib.
class StaffaCalloutCellWithAction : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "StaffaCalloutCellWithAction";

  using TableViewCell::TableViewCell;

  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  std::weak_ptr<platform::ui::Label> fieldLabel;
  std::weak_ptr<platform::ui::Label> fieldDataLabel;
  std::weak_ptr<platform::ui::Button> actionButton;
  std::weak_ptr<platform::ui::LayoutConstraint> labelGap;
  std::optional<RowData> rowData;

  void awakeFromNib() override;
  void actionButtonPressed();
};

}  // namespace searchkit
