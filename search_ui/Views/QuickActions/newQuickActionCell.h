#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"
#include "search_ui/QuickActions/QuicActionDataModel.h"
#include "search_ui/QuickActions/QuickActions.h"

namespace searchkit {

class KSTitleLabel;

// A row of a quick-action list: the action's icon and title in the kit's theme colour. Loaded from
// its nib. Main thread.
class newQuickActionCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "newQuickActionCell";
  // The title is this much larger than the nib's font.
  static constexpr double kTitleFontIncrease = 3;

  using TableViewCell::TableViewCell;

  // Adds the cell's nib to the kit's nibs, under its class name.
  static void registerNib();

  std::weak_ptr<KSTitleLabel> actionname;
  std::weak_ptr<platform::ui::ImageView> actionImageView;

  // The content pinned to the cell; on the next main-queue turn the larger title, scaled with the
  // user's text size.
  void awakeFromNib() override;
  // Shows the action of the model's row.
  void show(QuickActions action, const QuicActionDataModel& dataModel);
};

}  // namespace searchkit
