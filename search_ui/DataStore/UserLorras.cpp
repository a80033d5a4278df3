/*
 * Creates a portal row in a managed object context and fills it one column at a time, leaving the
 * save to the caller. The column strings must stay equal to those the header's getters read.
 */
#include "search_ui/DataStore/UserLorras.h"

namespace searchkit {

std::shared_ptr<UserLorras> UserLorras::make(std::int64_t lorraID, std::int32_t displayOrder,
                                             std::int16_t lorraType, const std::string& lorraName,
                                             bool isDefault, std::int64_t userAccountKUID,
                                             platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  // A failed insert gives null, so the caller has to check the result.
  if (!row) return nullptr;
  row->setValue("lorra_id", lorraID);
  // Widened to 64 bits, the width the getter reads back.
  row->setValue("display_order", std::int64_t{displayOrder});
  row->setValue("lorra_type", std::int64_t{lorraType});
  row->setValue("lorra_name", lorraName);
  row->setValue("is_default", isDefault);
  row->setValue("account_kuid", userAccountKUID);
  return row;
}

}  // namespace searchkit
