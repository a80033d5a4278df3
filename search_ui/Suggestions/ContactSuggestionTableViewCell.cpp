/*
 * Lays out a contact row, fills it from a contact and reports taps on its arrow. The constructor
 * only creates and places the views; awakeFromNib styles them, connects the arrow and clears the
 * texts. After that setContact fills the row, and a tap goes through didPressAppend to the
 * delegate, which receives the whole cell and can read the contact from it.
 */
#include "search_ui/Suggestions/ContactSuggestionTableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "search_ui/DataStore/UserContacts.h"
#include "search_ui/Suggestions/ContactImageView.h"
#include "search_ui/Suggestions/SuggestionCellStyle.h"
#include "search_ui/Suggestions/SuggestionTerm.h"
#include "search_ui/Utils/ImageViewExtensions.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

ContactSuggestionTableViewCell::ContactSuggestionTableViewCell()
    : TableViewCell(platform::ui::TableViewCellStyle::standard, kReuseIdentifier),
      contactsImageView(std::make_shared<ContactImageView>(platform::ui::Rect(16, 8, 40, 40))),
      contactsName(KSLabel::make<KSTitleLabel>(platform::ui::Rect(64, 6, 240, 22))),
      contactsEmail(KSLabel::make<KSSubtitleLabel>(platform::ui::Rect(64, 28, 240, 20))),
      appendButton(std::make_shared<platform::ui::Button>(platform::ui::Rect(320, 8, 40, 40))) {
  for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           contactsImageView, contactsName, contactsEmail, appendButton}) {
    contentView()->addSubview(view);
  }
}

void ContactSuggestionTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  SuggestionCellStyle::apply(*this);
  SuggestionCellStyle::styleAppendArrow(*appendButton);
  // This needs a shared pointer to the cell, which does not exist yet while the constructor runs.
  appendButton->addTarget(sharedAs<ContactSuggestionTableViewCell>(), &ContactSuggestionTableViewCell::didPressAppend,
                          platform::ui::ControlEvent::touchUpInside);
  prepareForReuse();
}

// Clears only the two texts; contact_ and the photo stay until the next setContact.
void ContactSuggestionTableViewCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  contactsName->setText(std::nullopt);
  contactsEmail->setText(std::nullopt);
}

void ContactSuggestionTableViewCell::setContact(std::shared_ptr<UserContacts> contact) {
  if (!contact) return;
  contact_ = std::move(contact);
  // The term is worked out once from what is typed at this moment, so name and address are shown
  // against the same term.
  const auto term = SuggestionTerm::contactTerm(SuggestionTerm::typed());
  SuggestionTerm::show(*contactsName, contact_->first_name() + " " + contact_->last_name(), term);
  SuggestionTerm::show(*contactsEmail, contact_->email_address(), term);
  kfLoadImageView(contactsImageView, SuggestionTerm::photoURL(contact_->contact_kuid()));
}

void ContactSuggestionTableViewCell::didPressAppend() {
  if (const auto listener = delegate.lock()) listener->didTapAppendContact(*this);
}

}  // namespace searchkit
