#pragma once

#include <memory>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableViewCell.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

// One of a record's important fields on the Salix callout's card: the field's name in the left
// third, its copyable value beside it.
class SalixCalloutBussinessCardCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "SalixCalloutBussinessCardCell";

  using TableViewCell::TableViewCell;

  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  void awakeFromNib() override;

  std::weak_ptr<KSLargeSubtitleLabel> valueLabel;
  std::weak_ptr<KSTitleLabel> nameLabel;
  std::weak_ptr<platform::ui::LayoutConstraint> valueLableWidthConstraint;
  std::weak_ptr<platform::ui::LayoutConstraint> nameLableWidth;
};

}  // namespace searchkit
