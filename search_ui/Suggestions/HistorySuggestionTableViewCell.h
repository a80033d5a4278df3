#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ui/TableViewCell.h"
#include "search_ui/HistorySuggestion.h"
#include "search_ui/Suggestions/HistorySuggestionViewCellDelegate.h"

namespace platform::ui {
class Button;
class Image;
class ImageView;
class LayoutConstraint;
}  // namespace platform::ui

namespace searchkit {

class KSTitleLabel;

// A recent search: its icon, its query, the mentioned user's photo and name on a rounded card
// when it had a mention, and the arrow that puts it back in the query bar.
class HistorySuggestionTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "HistorySuggestionTableViewCell";

  HistorySuggestionTableViewCell();

  // Holds the recent-search icon.
  std::shared_ptr<platform::ui::View> historyImageView;
  std::shared_ptr<KSTitleLabel> searchQueryLabel;
  std::shared_ptr<platform::ui::View> mentionedUserSV;
  // Half the row's width while a mention shows.
  std::shared_ptr<platform::ui::LayoutConstraint> mentionUserSVWidth;
  // Holds the mentioned user's photo.
  std::shared_ptr<platform::ui::ImageView> userImageView;
  std::shared_ptr<KSTitleLabel> userName;
  std::shared_ptr<KSTitleLabel> dummyLabel;
  std::shared_ptr<platform::ui::Button> appendButton;
  std::weak_ptr<HistorySuggestionViewCellDelegate> delegate;

  const std::optional<HistorySuggestion>& history() const { return history_; }
  // Fills the cell and asks for the mentioned user's photo; none changes nothing.
  void setHistory(std::optional<HistorySuggestion> history);

  void awakeFromNib() override;
  void prepareForReuse() override;
  void didPressAppend();

 private:
  // The round photo with the loader running until the answer comes.
  void showLoadingPhoto();
  // Shown only while the cell still shows the mention it was asked for.
  void showPhoto(std::int64_t mention, std::shared_ptr<const platform::ui::Image> image);

  std::optional<HistorySuggestion> history_;
  // The 30 x 30 round view inside `userImageView` of the current mention.
  std::weak_ptr<platform::ui::ImageView> mentionPhoto_;
};

}  // namespace searchkit
