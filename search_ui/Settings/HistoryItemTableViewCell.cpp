/*
 * Builds a recent-search row and fills it from a history entry. Setting an entry writes the query
 * and time at once; if the entry mentions someone, it also reveals the mention group and requests
 * that person's photo. The answer arrives later, returns to the main queue and is drawn only if
 * the row still holds the same entry object. Reuse hides the mention group again, and a tap on the
 * delete button goes to the delegate.
 */
#include "search_ui/Settings/HistoryItemTableViewCell.h"

#include <variant>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/StackView.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/ImageAPIClient.h"
#include "search_ui/Settings/SearchHistoryRowStyle.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DateUtils.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ImageViewExtensions.h"
#include "search_ui/Utils/ImageViewMask.h"
#include "search_ui/Utils/ViewExtensions.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kHistoryRowWidth = 375;
constexpr double kHistoryRowHeight = 72;
constexpr double kPhotoSide = 30;
constexpr double kBackdropRadius = 15;
constexpr const char* kHistoryImage = "searchsdk-history";

}  // namespace

HistoryItemTableViewCell::HistoryItemTableViewCell()
    : TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier) {}

void HistoryItemTableViewCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kReuseIdentifier, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<HistoryItemTableViewCell>();
    cell->setFrame({0, 0, kHistoryRowWidth, kHistoryRowHeight});
    auto& content = *cell->contentView();
    auto icon = std::make_shared<ui::View>(ui::Rect(10, 11, 50, 50));
    auto query = KSLabel::make<KSTitleLabel>({70, 10, 200, 24});
    auto time = KSLabel::make<KSSubtitleLabel>({70, 40, 90, 20});
    // The group starts at y 36, just below the delete button's lower edge at 10 + 24 = 34, so the
    // two do not overlap although they share horizontal space.
    auto mention = std::make_shared<ui::StackView>(ui::Rect(160, 36, kHistoryRowWidth / 2, kPhotoSide));
    auto photo = std::make_shared<ui::ImageView>(ui::Rect(0, 0, kPhotoSide, kPhotoSide));
    auto name = KSLabel::make<KSSubtitleLabel>({kPhotoSide, 0, 100, kPhotoSide});
    auto spacer = KSLabel::make<KSSubtitleLabel>({130, 0, 10, kPhotoSide});
    auto remove = std::make_shared<ui::Button>(ui::Rect(295, 10, 70, 24));
    // The stack shows its parts in the order they are added: photo, name, then the spacer.
    for (const auto& part :
         {std::static_pointer_cast<ui::View>(photo), std::static_pointer_cast<ui::View>(name),
          std::static_pointer_cast<ui::View>(spacer)}) {
      mention->addArrangedSubview(part);
    }
    mention->setHidden(true);
    // The cell keeps this constraint so that setHistory can change its constant. It starts at 375
    // / 2 = 187.5 and later becomes half of the row's real width.
    auto width = mention->widthAnchor().constraintEqualToConstant(kHistoryRowWidth / 2);
    ui::LayoutConstraint::activate({width});
    for (const auto& part :
         {std::static_pointer_cast<ui::View>(icon), std::static_pointer_cast<ui::View>(query),
          std::static_pointer_cast<ui::View>(time), std::static_pointer_cast<ui::View>(mention),
          std::static_pointer_cast<ui::View>(remove)}) {
      content.addSubview(part);
    }
    cell->historyImageView = icon;
    cell->searchQuery = query;
    cell->time = time;
    cell->mentionUserSV = mention;
    cell->mentionUserSVWidth = width;
    cell->userImageView = photo;
    cell->userName = name;
    cell->dummyLabel = spacer;
    cell->deleteButton = remove;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void HistoryItemTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  const auto theme = ThemeService::sharedInstance().theme();
  if (const auto button = deleteButton.lock()) {
    button->setTitle(I18NUtil::SettingsVC::Delete(), ui::ControlState::normal);
    button->setTintColor(theme->searchKitThemeColor());
    button->setTitleFont(theme->titleFont());
    // The tap is bound to the cell, which passes it on, so the delegate can be set or replaced
    // later without touching the button.
    button->addTarget(sharedAs<HistoryItemTableViewCell>(), &HistoryItemTableViewCell::didPressDelete,
                      ui::ControlEvent::touchUpInside);
  }
  if (const auto holder = historyImageView.lock()) SearchHistoryRowStyle::addIcon(*holder, kHistoryImage);
  // The icon and backdrop are added here and not in setHistory, so refilling a reused row does not
  // stack further copies.
  if (const auto group = mentionUserSV.lock()) insertCardBackdrop(*group, kBackdropRadius);
}

void HistoryItemTableViewCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  // setHistory shows this group but never hides it, so an entry without a mention relies on this
  // line to keep the previous person out of the row.
  if (const auto group = mentionUserSV.lock()) group->setHidden(true);
  if (const auto photo = userImageView.lock()) {
    photo->setImage(nullptr);
    for (const auto& inside : photo->subviews()) {
      if (std::dynamic_pointer_cast<ui::ImageView>(inside)) inside->removeFromSuperview();
    }
  }
}

void HistoryItemTableViewCell::setHistory(std::shared_ptr<SearchHistory> history) {
  if (!history) return;
  // Replaced before the mention is checked, so a photo still on its way for the previous entry is
  // dropped by showPhoto even when the new entry mentions nobody.
  history_ = std::move(history);
  if (const auto label = searchQuery.lock()) {
    // The highlighting flag and the typed query are read at this moment, so both must be set
    // before setHistory is called.
    SearchHistoryRowStyle::showText(*label, history_->search_query(), showResultHighLighting,
                                    searchControllerQuery);
  }
  if (const auto label = time.lock()) label->setText(DateUtils::getDisaplayableDate(history_->timestamp()));
  const auto stored = history_->value("mention_kuid");
  // get_if gives null when the stored value is not a 64-bit integer. That case and an id of -1
  // both mean there is no mention, and the row is finished.
  const auto* mention = std::get_if<std::int64_t>(&stored);
  if (!mention || *mention == -1) return;
  if (const auto group = mentionUserSV.lock()) group->setHidden(false);
  if (const auto width = mentionUserSVWidth.lock()) width->setConstant(frame().width() / 2);
  if (const auto label = userName.lock()) label->setText(history_->mention_contact_name());
  if (const auto label = dummyLabel.lock()) label->setText("  ");
  if (const auto photo = userImageView.lock()) {
    startPhotoLoader(*photo);
  }
  // The weak reference keeps a pending request from holding the cell alive, and askedFor remembers
  // which entry the photo belongs to.
  ImageAPIClient::sharedInstance().getContactImage(
      *mention, [weak = std::weak_ptr(sharedAs<HistoryItemTableViewCell>()), askedFor = history_](
                    std::shared_ptr<const ui::Image> image, std::optional<platform::Error>) {
        performUIUpdatesOnMain([weak, askedFor, image] {
          if (const auto self = weak.lock()) self->showPhoto(askedFor, image);
        });
      });
}

void HistoryItemTableViewCell::showPhoto(const std::shared_ptr<SearchHistory>& askedFor,
                                         std::shared_ptr<const ui::Image> photo) {
  // A reused row may show another entry by now: the photo is not its own.
  if (history_ != askedFor) return;
  const auto view = userImageView.lock();
  if (!view) return;
  // Ends the loading state begun in setHistory before the picture goes in. A missing photo gets
  // the placeholder, so a failed request does not leave the loader running.
  view->stopAnimating();
  maskCircle(*view, photo ? photo : noUserImage());
}

void HistoryItemTableViewCell::didPressDelete() {
  // The listener gets the cell itself and can read the entry to delete from history().
  if (const auto listener = delegate.lock()) listener->didTapDeleteHistoryItem(*this);
}

}  // namespace searchkit
