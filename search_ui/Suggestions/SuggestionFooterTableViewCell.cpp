/*
 * Fills a table footer with one button and passes its taps to a delegate. awakeFromNib connects
 * the button and must run after the footer is held by a shared pointer.
 */
#include "search_ui/Suggestions/SuggestionFooterTableViewCell.h"

#include "platform/ui/Button.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"

namespace searchkit {

SuggestionFooterTableViewCell::SuggestionFooterTableViewCell()
    : TableViewCell(platform::ui::TableViewCellStyle::standard, kReuseIdentifier),
      viewMoreButton(std::make_shared<platform::ui::Button>()) {
  contentView()->addSubview(viewMoreButton);
}

void SuggestionFooterTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  contentView()->setBackgroundColor(ThemeService::sharedInstance().theme()->viewBackGroundColor());
  viewMoreButton->addTarget(sharedAs<SuggestionFooterTableViewCell>(), &SuggestionFooterTableViewCell::didPressViewMore,
                            platform::ui::ControlEvent::touchUpInside);
  // The title is set in a main-queue task; the weak pointer makes the task do nothing if the
  // footer is gone by then.
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<SuggestionFooterTableViewCell>())] {
    if (const auto self = weak.lock()) {
      self->viewMoreButton->setTitle(I18NUtil::SuggestionVC::ShowMore());
    }
  });
}

void SuggestionFooterTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  // The button is created without a frame, so it gets its size here, after the base class has laid
  // out the content view.
  viewMoreButton->setFrame(contentView()->bounds());
}

void SuggestionFooterTableViewCell::didPressViewMore() {
  // The footer passes itself so that the receiver can read sectionType; without a living delegate
  // the tap does nothing.
  if (const auto listener = delegate.lock()) listener->viewMoreTapped(*this);
}

}  // namespace searchkit
