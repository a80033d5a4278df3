#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"
#include "search_ui/Suggestions/ContactSuggestionViewCellDelegate.h"

namespace platform::ui {
class Button;
}  // namespace platform::ui

namespace searchkit {

class ContactImageView;
class KSSubtitleLabel;
class KSTitleLabel;
class UserContacts;

// A contact of the user: photo, name and address, and the arrow that mentions the contact.
class ContactSuggestionTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ContactSuggestionTableViewCell";

  ContactSuggestionTableViewCell();

  std::shared_ptr<ContactImageView> contactsImageView;
  std::shared_ptr<KSTitleLabel> contactsName;
  std::shared_ptr<KSSubtitleLabel> contactsEmail;
  std::shared_ptr<platform::ui::Button> appendButton;
  std::weak_ptr<ContactSuggestionViewCellDelegate> delegate;

  const std::shared_ptr<UserContacts>& contact() const { return contact_; }
  // Fills the cell; none changes nothing.
  void setContact(std::shared_ptr<UserContacts> contact);

  void awakeFromNib() override;
  void prepareForReuse() override;
  void didPressAppend();

 private:
  std::shared_ptr<UserContacts> contact_;
};

}  // namespace searchkit
