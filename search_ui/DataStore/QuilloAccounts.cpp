/*
 * Fills a new mail-account row in the caller's context and hands it back; the row stays unsaved
 * until the caller saves that context.
 */
#include "search_ui/DataStore/QuilloAccounts.h"

namespace searchkit {

std::shared_ptr<QuilloAccounts> QuilloAccounts::make(std::int64_t accountID, std::int32_t displayOrder,
                                                     std::int32_t accountType, const std::string& displayName,
                                                     const std::string& emailAddress, bool isDefault,
                                                     std::int64_t userAccountKUID,
                                                     platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  // Null when the model lacks the entity or when the inserted row is of another class, so callers
  // must check the result.
  if (!row) return nullptr;
  row->setValue("account_id", accountID);
  // Widened to 64 bits because display_order() reads the attribute through int64Value; the same
  // goes for account_type.
  row->setValue("display_order", std::int64_t{displayOrder});
  row->setValue("account_type", std::int64_t{accountType});
  row->setValue("display_name", displayName);
  row->setValue("email_address", emailAddress);
  row->setValue("is_default", isDefault);
  row->setValue("account_kuid", userAccountKUID);
  return row;
}

}  // namespace searchkit
