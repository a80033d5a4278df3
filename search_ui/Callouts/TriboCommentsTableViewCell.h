#pragma once

#include <memory>
#include <vector>

#include "search_ui/Callouts/InnerTableViewCell.h"
#include "search_ui/Callouts/TriboCommentData.h"

namespace searchkit {

// A row holding a table of comment rows, one per comment of `commentsData`. The post callout
// registers it but lists its comments as rows of its own table.
class TriboCommentsTableViewCell : public InnerTableViewCell {
 public:
  static constexpr const char* kNibName = "TriboCommentsTableViewCell";
  static constexpr double kEstimatedRowHeight = 100;

  // Shared by every such row; no screen fills it.
  static inline std::vector<TriboCommentData> commentsData;

  using InnerTableViewCell::InnerTableViewCell;

  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  double estimatedHeightForRow(platform::ui::TableView& tableView,
                               const platform::ui::IndexPath& indexPath) override;

 protected:
  const char* rowNibName() const override;
};

}  // namespace searchkit
