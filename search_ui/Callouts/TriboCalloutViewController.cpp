/*
 * Lays out a Tribo callout as up to three table sections: header and body, attached files,
 * comments. contentOf decides what a section holds from the load state and the answer, and the
 * section count, row counts, titles, cells and heights all ask it, so they can't disagree. A new
 * kind of section has to be placed there first, then handled in each switch. Comment rows are
 * built here, while the other cells and heights come from the base classes.
 */
#include "search_ui/Callouts/TriboCalloutViewController.h"

#include "platform/ui/TableViewHeaderFooterView.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Callouts/TriboCommentCell.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"

namespace searchkit {

namespace ui = platform::ui;

std::string TriboCalloutViewController::commentsTitle() {
  return kTitleIndent + I18NUtil::CalloutVC::Tribo::Comments();
}

std::string TriboCalloutViewController::serviceKey() const {
  return searchclient::KSClientServiceNameConstants::Tribo;
}

std::vector<const char*> TriboCalloutViewController::rowNibNames() const {
  return {kAttachmentNibName, kHeaderNibName,   kSpareBodyNibName,
          kBodyNibName,       kCommentsNibName, kCommentNibName};
}

// Files show only with the result's flag given and files in the answer, comments whenever there
// are some; the section count follows the same two answers.
TriboCalloutViewController::Content TriboCalloutViewController::contentOf(int section) const {
  // A failed or unfinished load has no sections at all, so the table is empty then.
  if (isErrorOcuured || !isResultLoaded) return Content::none;
  // Needs no calloutVCData, so the header and body can show before the null check below.
  if (section == 0) return Content::headerAndBody;
  if (!calloutVCData) return Content::none;
  const bool files = calloutVCData->hasAttachment.has_value() && !calloutVCData->attachedFilesData.empty();
  const bool comments = !calloutVCData->triboComments.empty();
  if (section == 1 && files) return Content::attachments;
  // Comments move up when there are no files: they are section 2 behind attachments and section 1
  // without them.
  if (section == (files ? 2 : 1) && comments) return Content::comments;
  return Content::none;
}

int TriboCalloutViewController::numberOfSections(ui::TableView&) {
  // Counting up to the first empty section works because contentOf leaves no gaps, and it ends
  // because section 3 and beyond hold nothing. Two files and three comments give three sections,
  // with 2, 2 and 3 rows.
  int sections = 0;
  while (contentOf(sections) != Content::none) ++sections;
  return sections;
}

int TriboCalloutViewController::numberOfRows(ui::TableView&, int section) {
  switch (contentOf(section)) {
    case Content::headerAndBody:
      // One row each for kHeaderRow and kBodyRow, the two paths cellForRow compares with.
      return 2;
    case Content::attachments:
      // calloutVCData needs no check here or for the comments, as contentOf gives these two
      // answers only when it is set.
      return static_cast<int>(calloutVCData->attachedFilesData.size());
    case Content::comments:
      return static_cast<int>(calloutVCData->triboComments.size());
    case Content::none:
      break;
  }
  return 0;
}

std::optional<std::string> TriboCalloutViewController::getHeaderTitle(int section) {
  switch (contentOf(section)) {
    case Content::attachments:
      return attachmentsTitle();
    case Content::comments:
      return commentsTitle();
    case Content::headerAndBody:
    case Content::none:
      break;
  }
  // The first section, like an empty one, goes without a title.
  return std::nullopt;
}

void TriboCalloutViewController::willDisplayHeaderView(ui::TableView& tableView, ui::View& view,
                                                       int section) {
  // The base class goes first, so the background set below is the one that stays.
  AttachmentsCalloutTable::willDisplayHeaderView(tableView, view, section);
  auto* header = dynamic_cast<ui::TableViewHeaderFooterView*>(&view);
  if (!header) return;
  auto background = std::make_shared<ui::View>();
  background->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
  header->setBackgroundView(std::move(background));
}

std::shared_ptr<ui::TableViewCell> TriboCalloutViewController::cellForRow(ui::TableView&,
                                                                          const ui::IndexPath& indexPath) {
  std::shared_ptr<ui::TableViewCell> cell;
  switch (contentOf(indexPath.section)) {
    case Content::headerAndBody:
      if (indexPath == kHeaderRow) cell = headerCell(indexPath);
      if (indexPath == kBodyRow) cell = bodyCell(indexPath);
      break;
    case Content::attachments:
      cell = attachmentCell(indexPath);
      break;
    case Content::comments:
      cell = commentCell(indexPath);
      break;
    case Content::none:
      break;
  }
  // A helper may return null, for example for a comment row out of range; the table then gets a
  // blank cell.
  return cell ? cell : std::make_shared<ui::TableViewCell>();
}

std::shared_ptr<ui::TableViewCell> TriboCalloutViewController::commentCell(const ui::IndexPath& indexPath) {
  const auto& comments = calloutVCData->triboComments;
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= comments.size()) return nullptr;
  // The callback captures by reference, so it is good only during this call.
  const auto cell = keptOrBuilt<TriboCommentCell>(indexPath, kCommentNibName, [&](TriboCommentCell& built) {
    built.setCommentData(comments[static_cast<std::size_t>(indexPath.row)]);
    built.indexPath = indexPath;
  });
  // Set outside the callback, so the cell gets its parent whether or not the callback ran for it.
  if (cell) cell->parentVC = std::static_pointer_cast<WebViewCalloutViewController>(shared_from_this());
  return cell;
}

double TriboCalloutViewController::heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  if (contentOf(indexPath.section) != Content::comments)
    return WebBodyCalloutTable::heightForRow(tableView, indexPath);
  // A comment row uses its height from commentcellHeight once there is an entry for its path;
  // until then the table sizes it automatically.
  const auto measured = commentcellHeight.find(indexPath);
  return measured == commentcellHeight.end() ? ui::TableView::kAutomaticDimension : measured->second;
}

double TriboCalloutViewController::estimatedHeightForRow(ui::TableView&, const ui::IndexPath&) {
  // One fixed estimate serves the rows of all sections; the real heights come from heightForRow.
  return kEstimatedRowHeight;
}

}  // namespace searchkit
