#pragma once

#include <memory>

#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

class FilterModule;
class SegmentedHeaderDelegate;

// A sort choice as a header: time or relevance.
class FilterVCSegmentedViewTitle : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* kReuseIdentifier = "FilterVCSegmentedViewTitle";

  FilterVCSegmentedViewTitle();

  void awakeFromNib() override;

  int section = 0;
  // Held weakly: the screen owns the table that owns this header.
  std::weak_ptr<SegmentedHeaderDelegate> delegate;
  std::shared_ptr<platform::ui::SegmentedControl> SortBySelector;
  std::shared_ptr<KSTitleLabel> sectionTitle;
  std::shared_ptr<FilterModule> filterModule;

  void sortbyChanged();
};

}  // namespace searchkit
