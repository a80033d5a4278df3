#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/BarButtonItem.h"
#include "search_ui/Callouts/WebBodyCalloutTable.h"

namespace searchkit {

// The table of the mail and post callouts: the header and body rows, an attachments section of one
// row per file, titled section headers in the theme's header font, and the more button with the
// tapped row's quick actions. The concrete screen says which sections there are.
class AttachmentsCalloutTable : public WebBodyCalloutTable {
 public:
  static constexpr const char* kAttachmentNibName = "AttachmentCell";
  // Section titles stand five spaces in.
  static constexpr const char* kTitleIndent = "     ";

  // The attachments section's title.
  static std::string attachmentsTitle();

  void viewWillAppear(bool animated) override;
  // The row's quick actions, last first and without opening in the same app, at `sender`;
  // nothing without the tapped row or its results list.
  virtual void moreButtonPressedHandler(platform::ui::BarButtonItem& sender);

  // The section's title; none for the header and body section.
  virtual std::optional<std::string> getHeaderTitle(int section) = 0;

  std::optional<std::string> titleForHeader(platform::ui::TableView& tableView, int section) override;
  // A titled header wraps its title over as many lines as it needs, in the theme's header font.
  void willDisplayHeaderView(platform::ui::TableView& tableView, platform::ui::View& view,
                             int section) override;

 protected:
  // The service key the attachment rows and the quick actions are asked with.
  virtual std::string serviceKey() const = 0;
  // The row of the file at `indexPath.row` of the loader's files; none past them.
  std::shared_ptr<platform::ui::TableViewCell> attachmentCell(const platform::ui::IndexPath& indexPath);
  std::vector<const char*> rowNibNames() const override;
};

}  // namespace searchkit
