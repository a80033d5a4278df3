#pragma once

#include <memory>
#include <vector>

#include "search_ui/Callouts/InnerTableViewCell.h"

namespace searchkit {

class AttachmentData;

// A row holding a table of attachment rows, one per file of `attachedFiles`. Its rows carry no
// service key, so tapping them opens nothing; the callouts list their files as rows of their own
// tables instead.
class AttachmentsTableViewCell : public InnerTableViewCell {
 public:
  static constexpr const char* kNibName = "AttachmentsTableViewCell";

  // Shared by every such row; no screen fills it.
  static inline std::vector<std::shared_ptr<AttachmentData>> attachedFiles;

  using InnerTableViewCell::InnerTableViewCell;

  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  // Automatic, once the table around this row has measured its rows again.
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

 protected:
  const char* rowNibName() const override;

 private:
  bool remeasuring_ = false;
};

}  // namespace searchkit
