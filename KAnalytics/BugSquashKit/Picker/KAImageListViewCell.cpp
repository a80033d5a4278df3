/*
 * Builds, lays out and styles one attachment row, and turns a tap on its remove button into a
 * notification. make() creates the views and hands them to the content view; the cell itself keeps
 * weak pointers, so the other methods check each view before using it. The theme has to be set
 * before the row joins its superview, since that is when the colours and fonts are applied.
 */
#include "KAnalytics/BugSquashKit/Picker/KAImageListViewCell.h"

#include <algorithm>

#include "KAnalytics/Theme/KAFeedbackTheme.h"
#include "KAnalytics/Theme/KAThemeAnswer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace kanalytics {

namespace {

// The thumbnail at the row's start, the remove button at its end, the name over the size between.
constexpr double kListRowMargin = 8;
constexpr double kListThumbnailSide = 44;
constexpr double kListRemoveSide = 44;

}  // namespace

std::shared_ptr<KAImageListViewCell> KAImageListViewCell::make() {
  auto cell = std::make_shared<KAImageListViewCell>();
  auto content = cell->contentView();
  auto image = std::make_shared<platform::ui::ImageView>();
  auto title = std::make_shared<platform::ui::Label>();
  auto size = std::make_shared<platform::ui::Label>();
  auto remove = std::make_shared<platform::ui::Button>();
  remove->setTitle("x");
  remove->addTarget(cell, &KAImageListViewCell::deleteButtonTapped, platform::ui::ControlEvent::touchUpInside);
  // The content view is what keeps these views alive once the local pointers go, so they must be
  // added here for the weak members to stay valid.
  for (const std::shared_ptr<platform::ui::View>& view :
       std::initializer_list<std::shared_ptr<platform::ui::View>>{image, title, size, remove}) {
    content->addSubview(view);
  }
  cell->imgView_ = image;
  cell->titleLabel_ = title;
  cell->descLabel_ = size;
  cell->deleteButton_ = remove;
  return cell;
}

// With an area 320 wide, the text starts at 8 + 44 + 8 = 60, the button at 320 - 8 - 44 = 268, and
// the text is 268 - 8 - 60 = 200 wide.
void KAImageListViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const platform::ui::Rect area = contentView()->bounds();
  const double middle = area.height() / 2;
  const double textLeft = kListRowMargin + kListThumbnailSide + kListRowMargin;
  // Both limits matter in a narrow row: at width 100 the button would start at 48, over the
  // thumbnail, so it is held at 60, and the text width, -8 by the sum, becomes 0.
  const double removeLeft = std::max(textLeft, area.width() - kListRowMargin - kListRemoveSide);
  const double textWidth = std::max(0.0, removeLeft - kListRowMargin - textLeft);
  if (const auto image = imgView()) image->setFrame({kListRowMargin, middle - kListThumbnailSide / 2, kListThumbnailSide, kListThumbnailSide});
  if (const auto title = titleLabel()) title->setFrame({textLeft, 0, textWidth, middle});
  if (const auto size = descLabel()) size->setFrame({textLeft, middle, textWidth, middle});
  if (const auto remove = deleteButton()) remove->setFrame({removeLeft, middle - kListRemoveSide / 2, kListRemoveSide, kListRemoveSide});
}

void KAImageListViewCell::didMoveToSuperview() {
  TableViewCell::didMoveToSuperview();
  if (!feedbackTheme_) return;
  const auto& theme = *feedbackTheme_;
  // The content colour wins; the general view colour is asked for only when the theme gives none,
  // and with neither the background stays as it is.
  if (auto color = answeredValue(theme.contentBGColor())) {
    setBackgroundColor(*color);
  } else if (auto fallback = answeredValue(theme.viewBGColor())) {
    setBackgroundColor(*fallback);
  }
  if (auto title = titleLabel()) {
    if (auto color = answeredValue(theme.attachmentTableCellFileNameTextColor())) title->setTextColor(*color);
    if (auto font = answeredValue(theme.attachmentTableCellFileNameTextFont())) title->setFont(*font);
  }
  if (auto size = descLabel()) {
    if (auto color = answeredValue(theme.attachmentTableCellSizeLabelTextColor())) size->setTextColor(*color);
    if (auto font = answeredValue(theme.attachmentTableCellSizeLabelTextFont())) size->setFont(*font);
  }
  if (auto remove = deleteButton()) {
    if (auto color = answeredValue(theme.attachmentTableCellXButtonColor())) remove->setTitleColor(*color);
  }
}

// The button travels as the notification's object because the cell does not know its own position
// in the list; the receiver works out the attachment from it.
void KAImageListViewCell::deleteButtonTapped(platform::ui::Control& sender) {
  platform::NotificationCenter::defaultCenter().post(kDeleteAttachmentNotification, &sender);
}

}  // namespace kanalytics
