#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A file-storage team, its ids as text, with the account's edition.
class VaultoTeams final : public StoreEntity<VaultoTeams> {
 public:
  static constexpr const char* kEntityName = "VaultoTeams";

  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<VaultoTeams> make(const std::string& team_id, std::int32_t displayOrder,
                                           const std::string& team_name, bool isDefault, std::int32_t edition,
                                           std::int64_t userAccountKUID,
                                           platform::objectstore::ManagedObjectContext& context);

  std::int64_t account_kuid() const { return int64Value("account_kuid"); }
  std::int64_t display_order() const { return int64Value("display_order"); }
  bool isdefault() const { return boolValue("isdefault"); }
  std::string team_id() const { return stringValue("team_id"); }
  std::string team_name() const { return stringValue("team_name"); }
  std::int64_t edition() const { return int64Value("edition"); }
};

}  // namespace searchkit
