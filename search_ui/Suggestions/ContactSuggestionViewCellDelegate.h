#pragma once

namespace searchkit {

class ContactSuggestionTableViewCell;

class ContactSuggestionViewCellDelegate {
 public:
  virtual ~ContactSuggestionViewCellDelegate() = default;
  virtual void didTapAppendContact(ContactSuggestionTableViewCell& cell) = 0;
};

}  // namespace searchkit
