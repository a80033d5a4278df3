/*
 * Declares a row around a segmented control, with no delegate or module, unlike the segmented
 * header.
 */
#pragma once

#include <memory>

#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableViewCell.h"

namespace searchkit {

// A sort choice as a row.
class FilterVCSegmentedView : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "FilterVCSegmentedView";

  FilterVCSegmentedView();

  void awakeFromNib() override;

  // Whoever holds the row reads the selection directly from here.
  std::shared_ptr<platform::ui::SegmentedControl> SortBySelector;
};

}  // namespace searchkit
