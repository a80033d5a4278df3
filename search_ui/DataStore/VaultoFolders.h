/*
 * Gives typed access to a stored folder row, written by the factory and read back through getters
 * that use the same column keys. A folder refers to its team and its account by id only, so the
 * row holds no pointer to either.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A folder of a file-storage team.
class VaultoFolders final : public StoreEntity<VaultoFolders> {
 public:
  static constexpr const char* kEntityName = "VaultoFolders";

  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<VaultoFolders> make(const std::string& folder_id, std::int32_t displayOrder,
                                             const std::string& folder_name, const std::string& team_id,
                                             std::int64_t userAccountKUID,
                                             platform::objectstore::ManagedObjectContext& context);

  std::int64_t account_kuid() const { return int64Value("account_kuid"); }
  std::int64_t display_order() const { return int64Value("display_order"); }
  std::string folder_id() const { return stringValue("folder_id"); }
  std::string folder_name() const { return stringValue("folder_name"); }
  // Has the same type and column name as VaultoTeams::team_id, so the two can be compared directly
  // as strings.
  std::string team_id() const { return stringValue("team_id"); }
};

}  // namespace searchkit
