/*
 * Presents a contact record as a row, taking the entity id from the record and reading the other
 * details on demand.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/RollaResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of one of the user's contacts.
class ContactResultViewModel : public ResultViewModel {
 public:
  // result must not be null, as its id is read for the base before the pointer is moved into the
  // member.
  explicit ContactResultViewModel(std::shared_ptr<const searchclient::RollaResult> result)
      : ResultViewModel(result->entityID()), contactResult(std::move(result)) {}

  std::int64_t getAccountID() const { return contactResult->getAccountID(); }
  std::string getFullName() const { return orEmpty(contactResult->getFullName()); }
  std::string getContactEmailAddress() const { return orEmpty(contactResult->getEmail()); }
  std::string getContactPhoneNumber() const { return orEmpty(contactResult->getMobileNum()); }
  // Left optional, unlike the texts above, so a caller can tell that there is no photo.
  std::optional<std::string> getContactPhotoURL() const { return contactResult->getPhotoURL(); }

  const std::shared_ptr<const searchclient::RollaResult> contactResult;
};

}  // namespace searchkit
