#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

// A label over its value, one row of a record callout or person card.
class KeyValueTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "KeyValueTableViewCell";

  using TableViewCell::TableViewCell;

  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  std::weak_ptr<platform::ui::View> contentVIew;
  std::weak_ptr<KSLargeSubtitleLabel> dataLabel;
  std::weak_ptr<KSTitleLabel> dataValue;
};

}  // namespace searchkit
