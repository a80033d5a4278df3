/*
 * Creates a team row in the given context and fills its columns, leaving the save to the caller.
 */
#include "search_ui/DataStore/VaultoTeams.h"

namespace searchkit {

std::shared_ptr<VaultoTeams> VaultoTeams::make(const std::string& team_id, std::int32_t displayOrder,
                                               const std::string& team_name, bool isDefault,
                                               std::int32_t edition, std::int64_t userAccountKUID,
                                               platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  if (!row) return nullptr;
  row->setValue("team_id", team_id);
  row->setValue("display_order", std::int64_t{displayOrder});
  row->setValue("team_name", team_name);
  // Spelled without the underscore that UserLorras has in "is_default"; the getter reads exactly
  // this key.
  row->setValue("isdefault", isDefault);
  // Widened because the getter reads 64 bits.
  row->setValue("edition", std::int64_t{edition});
  row->setValue("account_kuid", userAccountKUID);
  return row;
}

}  // namespace searchkit
