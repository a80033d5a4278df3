#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "search_ui/Settings/HistoryListViewCellDelegate.h"

namespace platform::ui {
class Button;
class Image;
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace searchkit {

class SearchHistory;

// A row of the recent-search manager: the history icon, the query (its typed words marked while
// the user searches), the time, the mentioned person's photo and name, and a delete button.
// Main queue only.
class HistoryItemTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "HistoryItemTableViewCell";

  static void registerNib();
  HistoryItemTableViewCell();

  std::weak_ptr<platform::ui::Button> deleteButton;
  std::weak_ptr<platform::ui::View> historyImageView;
  std::weak_ptr<platform::ui::Label> searchQuery;
  std::weak_ptr<platform::ui::Label> time;
  std::weak_ptr<platform::ui::View> mentionUserSV;
  std::weak_ptr<platform::ui::LayoutConstraint> mentionUserSVWidth;
  std::weak_ptr<platform::ui::ImageView> userImageView;
  std::weak_ptr<platform::ui::Label> userName;
  std::weak_ptr<platform::ui::Label> dummyLabel;

  std::weak_ptr<HistoryListViewCellDelegate> delegate;
  bool showResultHighLighting = false;
  std::optional<std::string> searchControllerQuery;

  const std::shared_ptr<SearchHistory>& history() const { return history_; }
  // Fills the row and asks for the mentioned person's photo; none changes nothing.
  void setHistory(std::shared_ptr<SearchHistory> history);

  void didPressDelete();
  void awakeFromNib() override;
  void prepareForReuse() override;

 private:
  // The photo lands only while the row still shows the entry it was asked for.
  void showPhoto(const std::shared_ptr<SearchHistory>& askedFor,
                 std::shared_ptr<const platform::ui::Image> photo);

  std::shared_ptr<SearchHistory> history_;
};

}  // namespace searchkit
