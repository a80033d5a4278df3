#include "search_ui/Suggestions/HistorySuggestionTableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "search_ui/ImageAPIClient.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Suggestions/SuggestionCellStyle.h"
#include "search_ui/Suggestions/SuggestionTerm.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ImageViewMask.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

constexpr const char* kNoUserImage = "searchsdk-nouser-image";

}  // namespace

HistorySuggestionTableViewCell::HistorySuggestionTableViewCell()
    : TableViewCell(platform::ui::TableViewCellStyle::standard, kReuseIdentifier),
      searchQueryLabel(KSLabel::make<KSTitleLabel>(platform::ui::Rect(64, 14, 140, 22))),
      mentionedUserSV(std::make_shared<platform::ui::View>(platform::ui::Rect(204, 10, 120, 30))),
      userImageView(std::make_shared<platform::ui::ImageView>(platform::ui::Rect(0, 0, 30, 30))),
      userName(KSLabel::make<KSTitleLabel>(platform::ui::Rect(34, 4, 86, 22))),
      appendButton(std::make_shared<platform::ui::Button>(platform::ui::Rect(330, 8, 40, 40))) {
  mentionedUserSV->addSubview(userImageView);
  mentionedUserSV->addSubview(userName);
  mentionedUserSV->setHidden(true);
  contentView()->addSubview(searchQueryLabel);
  contentView()->addSubview(mentionedUserSV);
  contentView()->addSubview(appendButton);
}

void HistorySuggestionTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  SuggestionCellStyle::apply(*this);
  appendButton->addTarget(sharedAs<HistorySuggestionTableViewCell>(), &HistorySuggestionTableViewCell::didPressAppend,
                          platform::ui::ControlEvent::touchUpInside);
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
  userName->setText(history_->mention_contact_name);
  const auto mention = history_->mention_kuid;
  const auto placeholder = platform::ui::Image::named(kNoUserImage, KeloSearchKit::frameworkBundle());
  maskCircle(*userImageView, placeholder);
  ImageAPIClient::sharedInstance().getContactImage(
      mention, [weak = std::weak_ptr(sharedAs<HistorySuggestionTableViewCell>()), mention](std::shared_ptr<const platform::ui::Image> image,
                                                  std::optional<platform::Error> /*error*/) {
        performUIUpdatesOnMain([weak, mention, image] {
          if (const auto self = weak.lock()) self->showPhoto(mention, image);
        });
      });
}

void HistorySuggestionTableViewCell::showPhoto(std::int64_t mention,
                                               std::shared_ptr<const platform::ui::Image> image) {
  // A reused cell may show another row by now: its photo is not this one.
  if (!history_ || history_->mention_kuid != mention) return;
  maskCircle(*userImageView, image ? image : platform::ui::Image::named(kNoUserImage, KeloSearchKit::frameworkBundle()));
}

void HistorySuggestionTableViewCell::didPressAppend() {
  if (const auto listener = delegate.lock()) listener->didTapAppendHistory(*this);
}

}  // namespace searchkit
