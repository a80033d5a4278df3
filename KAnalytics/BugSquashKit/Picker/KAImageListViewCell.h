#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace platform::ui

namespace kanalytics {

class KAFeedbackTheme;

// Posted with the tapped delete button as its object; the form removes that attachment.
inline constexpr const char* kDeleteAttachmentNotification = "KADeleteAttachment";

// A row of the form's attachment list: the thumbnail, the file name, the size and a delete button.
class KAImageListViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "attachimagecell";

  static std::shared_ptr<KAImageListViewCell> make();
  KAImageListViewCell() : TableViewCell(platform::ui::TableViewCellStyle::standard, kReuseIdentifier) {}

  void layoutSubviews() override;
  // Styles the row from its theme, each entry only when the theme gives it.
  void didMoveToSuperview() override;
  void deleteButtonTapped(platform::ui::Control& sender);

  std::shared_ptr<platform::ui::ImageView> imgView() const { return imgView_.lock(); }
  std::shared_ptr<platform::ui::Label> titleLabel() const { return titleLabel_.lock(); }
  std::shared_ptr<platform::ui::Label> descLabel() const { return descLabel_.lock(); }
  std::shared_ptr<platform::ui::Button> deleteButton() const { return deleteButton_.lock(); }
  const std::shared_ptr<KAFeedbackTheme>& feedbackTheme() const { return feedbackTheme_; }
  void setFeedbackTheme(std::shared_ptr<KAFeedbackTheme> theme) { feedbackTheme_ = std::move(theme); }

 private:
  std::weak_ptr<platform::ui::ImageView> imgView_;
  std::weak_ptr<platform::ui::Label> titleLabel_;
  std::weak_ptr<platform::ui::Label> descLabel_;
  std::weak_ptr<platform::ui::Button> deleteButton_;
  std::shared_ptr<KAFeedbackTheme> feedbackTheme_;
};

}  // namespace kanalytics
