#pragma once

#include <memory>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/TableViewCell.h"

namespace searchkit {

// The load-more row: a spinner, shown while the next page of results is fetched.
class LoadingViewTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "LoadingViewTableViewCell";
  static constexpr double kIndicatorScale = 1.5;

  using TableViewCell::TableViewCell;

  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  void awakeFromNib() override;

  std::weak_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
  // Kept hidden.
  std::weak_ptr<platform::ui::View> sectionHeaderView;
};

}  // namespace searchkit
