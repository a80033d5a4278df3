#pragma once

#include <memory>

#include "search_ui/Callouts/AttachmentsCalloutTable.h"

namespace searchkit {

// The callout of a social-intranet post: its header and body, then an "Attachment(s)" section when
// the result carries an attachment flag and the answer brought files, then a "Comments" section
// when it brought comments, each comment in a row as tall as its measured page. The more button
// offers the row's quick actions.
class TriboCalloutViewController : public AttachmentsCalloutTable {
 public:
  static constexpr const char* kCommentNibName = "TriboCommentCell";
  // Registered, never shown: the comments are rows of the screen's own table.
  static constexpr const char* kCommentsNibName = "TriboCommentsTableViewCell";
  static constexpr double kEstimatedRowHeight = 100;

  // The shared web callout scene taken over by this screen; none without it.
  static std::shared_ptr<TriboCalloutViewController> vcInstanceFromStoryboard() {
    return CalloutStoryboards::takeOver<WebViewCalloutViewController, TriboCalloutViewController>(kSceneName);
  }

  // The comments section's title.
  static std::string commentsTitle();

  int numberOfSections(platform::ui::TableView& tableView) override;
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  double estimatedHeightForRow(platform::ui::TableView& tableView,
                               const platform::ui::IndexPath& indexPath) override;
  std::optional<std::string> getHeaderTitle(int section) override;
  // Also on the cards' background.
  void willDisplayHeaderView(platform::ui::TableView& tableView, platform::ui::View& view,
                             int section) override;

 protected:
  std::string serviceKey() const override;
  std::vector<const char*> rowNibNames() const override;

 private:
  enum class Content { headerAndBody, attachments, comments, none };
  // What a section holds: one rule for the count, rows, titles, cells and heights.
  Content contentOf(int section) const;
  std::shared_ptr<platform::ui::TableViewCell> commentCell(const platform::ui::IndexPath& indexPath);
};

}  // namespace searchkit
