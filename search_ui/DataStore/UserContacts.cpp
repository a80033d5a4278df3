/*
 * Creates contact rows and refreshes existing ones through a shared update step, which also
 * derives the two combined names that suggestions match on. Neither path saves the context.
 */
#include "search_ui/DataStore/UserContacts.h"

namespace searchkit {

std::shared_ptr<UserContacts> UserContacts::make(std::int64_t contactKUID, const std::string& emailAddress,
                                                 const std::string& firstName, const std::string& lastName,
                                                 const std::string& nickName, std::int32_t usageCount,
                                                 std::int64_t userAccountKUID,
                                                 platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  if (!row) return nullptr;
  row->setValue("contact_kuid", contactKUID);
  row->setValue("account_kuid", userAccountKUID);
  // Runs after the null check and shares update's code, so a new row gets its combined names by
  // the same rule as a refreshed one.
  row->update(emailAddress, firstName, lastName, nickName, usageCount);
  return row;
}

// Leaves contact_kuid and account_kuid as make set them. Each argument overwrites the stored
// value, even when it is empty. The combined names come from the arguments, so setting first_name
// or last_name on its own would leave them out of date.
void UserContacts::update(const std::string& emailAddress, const std::string& firstName, const std::string& lastName,
                          const std::string& nickName, std::int32_t usageCount) {
  setValue("email_address", emailAddress);
  setValue("first_name", firstName);
  setValue("last_name", lastName);
  setValue("nick_name", nickName);
  setValue("usage_count", std::int64_t{usageCount});
  // The blank stays when a name is empty: suggestions match on these exact texts.
  setValue("first_last_name", firstName + " " + lastName);
  // With first name "Jo" and an empty last name, the attribute above becomes "Jo " and this one "
  // Jo".
  setValue("last_first_name", lastName + " " + firstName);
}

}  // namespace searchkit
