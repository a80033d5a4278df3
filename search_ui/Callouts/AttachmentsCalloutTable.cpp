/*
 * Adds an attachment section's rows and headers to a callout table with a web body. On appearance
 * it installs the more button, whose handler opens the quick actions for the current service and
 * result. Header texts come from getHeaderTitle, and attachmentCell turns an entry of
 * calloutVCData into a row that knows its service.
 */
#include "search_ui/Callouts/AttachmentsCalloutTable.h"

#include "platform/ui/TableViewHeaderFooterView.h"
#include "search_ui/Callouts/AttachmentCell.h"
#include "search_ui/Callouts/CalloutQuickActions.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/ThemeService.h"

namespace searchkit {

namespace ui = platform::ui;

std::string AttachmentsCalloutTable::attachmentsTitle() {
  return kTitleIndent + I18NUtil::CalloutVC::CommonMessages::Attachments();
}

std::vector<const char*> AttachmentsCalloutTable::rowNibNames() const {
  return {kAttachmentNibName, kBodyNibName, kSpareBodyNibName};
}

void AttachmentsCalloutTable::viewWillAppear(bool animated) {
  WebBodyCalloutTable::viewWillAppear(animated);
  addRightNavigaitonButton(&AttachmentsCalloutTable::moreButtonPressedHandler);
}

void AttachmentsCalloutTable::moreButtonPressedHandler(ui::BarButtonItem& sender) {
  showCalloutQuickActions(serviceKey(), searchResultTableView, resultCellIndexPath, sender, &serviceDeepLinkHandler);
}

std::optional<std::string> AttachmentsCalloutTable::titleForHeader(ui::TableView&, int section) {
  return getHeaderTitle(section);
}

// Other kinds of header view are left untouched. The label may wrap over as many lines as it
// needs, and its font and text are set before its frame is taken over as the header's frame.
void AttachmentsCalloutTable::willDisplayHeaderView(ui::TableView&, ui::View& view, int section) {
  auto* header = dynamic_cast<ui::TableViewHeaderFooterView*>(&view);
  if (!header) return;
  const auto& label = header->textLabel();
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  label->setFont(ThemeService::sharedInstance().theme()->headerTitleFont());
  label->setText(getHeaderTitle(section));
  header->setFrame(label->frame());
  header->layoutIfNeeded();
}

std::shared_ptr<ui::TableViewCell> AttachmentsCalloutTable::attachmentCell(const ui::IndexPath& indexPath) {
  // The sign is tested before the cast to an unsigned type. With three files, rows 0 to 2 pass and
  // row 3 gives no cell.
  if (!calloutVCData || indexPath.row < 0 ||
      static_cast<std::size_t>(indexPath.row) >= calloutVCData->attachedFilesData.size())
    return nullptr;
  return keptOrBuilt<AttachmentCell>(indexPath, kAttachmentNibName, [&](AttachmentCell& cell) {
    // The cell gets a record of its own, made from the entry, so it does not point into the
    // vector.
    cell.setAttachmentDetails(std::make_shared<AttachmentData>(
        calloutVCData->attachedFilesData[static_cast<std::size_t>(indexPath.row)]));
    // Needed for the tap: without a service key the row shows its file but does not open it.
    cell.serviceName = serviceKey();
  });
}

}  // namespace searchkit
