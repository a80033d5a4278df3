#include "search_ui/Suggestions/HistorySuggestionTableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstraint.h"
#include "search_ui/ImageAPIClient.h"
#include "search_ui/Suggestions/SuggestionCellStyle.h"
#include "search_ui/Suggestions/SuggestionTerm.h"
#include "search_ui/Utils/CircularImageView.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ImageViewExtensions.h"
#include "search_ui/Utils/ImageViewMask.h"
#include "search_ui/Utils/ViewExtensions.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr const char* kRecentSearchIcon = "searchsdk-history";
constexpr double kMentionPhotoSide = 30;
constexpr double kMentionCardRadius = 15;

}  // namespace

HistorySuggestionTableViewCell::HistorySuggestionTableViewCell()
    : TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier),
      historyImageView(std::make_shared<ui::View>(ui::Rect(16, 8, 40, 40))),
      searchQueryLabel(KSLabel::make<KSTitleLabel>(ui::Rect(64, 14, 140, 22))),
      mentionedUserSV(std::make_shared<ui::View>(ui::Rect(204, 10, 120, kMentionPhotoSide))),
      userImageView(std::make_shared<ui::ImageView>(ui::Rect(0, 0, kMentionPhotoSide, kMentionPhotoSide))),
      userName(KSLabel::make<KSTitleLabel>(ui::Rect(34, 4, 76, 22))),
      dummyLabel(KSLabel::make<KSTitleLabel>(ui::Rect(110, 4, 10, 22))),
      appendButton(std::make_shared<ui::Button>(ui::Rect(330, 8, 40, 40))) {
  mentionedUserSV->addSubview(userImageView);
  mentionedUserSV->addSubview(userName);
  mentionedUserSV->addSubview(dummyLabel);
  mentionedUserSV->setHidden(true);
  mentionUserSVWidth =
      mentionedUserSV->widthAnchor().constraintEqualToConstant(mentionedUserSV->frame().width());
  ui::LayoutConstraint::activate({mentionUserSVWidth});
  contentView()->addSubview(historyImageView);
  contentView()->addSubview(searchQueryLabel);
  contentView()->addSubview(mentionedUserSV);
  contentView()->addSubview(appendButton);
}

void HistorySuggestionTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  SuggestionCellStyle::apply(*this);
  SuggestionCellStyle::addIcon(*historyImageView, kRecentSearchIcon);
  // The mention sits on a rounded card.
  insertCardBackdrop(*mentionedUserSV, kMentionCardRadius);
  SuggestionCellStyle::styleAppendArrow(*appendButton);
  appendButton->addTarget(sharedAs<HistorySuggestionTableViewCell>(),
                          &HistorySuggestionTableViewCell::didPressAppend, ui::ControlEvent::touchUpInside);
}

void HistorySuggestionTableViewCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  mentionedUserSV->setHidden(true);
}

void HistorySuggestionTableViewCell::setHistory(std::optional<HistorySuggestion> history) {
  if (!history) return;
  history_ = std::move(history);
  SuggestionTerm::show(*searchQueryLabel, history_->search_query, SuggestionTerm::typed());
  if (history_->mention_kuid == -1) return;
  mentionedUserSV->setHidden(false);
  mentionUserSVWidth->setConstant(frame().width() / 2);
  userName->setText(history_->mention_contact_name);
  dummyLabel->setText("  ");
  showLoadingPhoto();
  const auto mention = history_->mention_kuid;
  ImageAPIClient::sharedInstance().getContactImage(
      mention, [weak = std::weak_ptr(sharedAs<HistorySuggestionTableViewCell>()), mention](
                   std::shared_ptr<const ui::Image> image, std::optional<platform::Error> /*error*/) {
        performUIUpdatesOnMain([weak, mention, image] {
          if (const auto self = weak.lock()) self->showPhoto(mention, image);
        });
      });
}

void HistorySuggestionTableViewCell::showLoadingPhoto() {
  // The photo of an earlier use of the cell goes first.
  removeImageSubviews(*userImageView);
  const auto photo = createCircularImageViewWithInset(noUserImage(), ui::Color::white(), std::nullopt, 0,
                                                      kMentionPhotoSide, kMentionPhotoSide);
  maskCircle(*photo, noUserImage());
  userImageView->addSubview(photo);
  startPhotoLoader(*photo);
  mentionPhoto_ = photo;
}

void HistorySuggestionTableViewCell::showPhoto(std::int64_t mention, std::shared_ptr<const ui::Image> image) {
  // A reused cell may show another row by now: its photo is not this one.
  if (!history_ || history_->mention_kuid != mention) return;
  const auto shown = image ? image : noUserImage();
  if (const auto photo = mentionPhoto_.lock()) {
    photo->stopAnimating();
    photo->setImage(shown);
  }
  maskCircle(*userImageView, shown);
}

void HistorySuggestionTableViewCell::didPressAppend() {
  if (const auto listener = delegate.lock()) listener->didTapAppendHistory(*this);
}

}  // namespace searchkit
