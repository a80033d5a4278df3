/*
 * Gives typed access to one stored rereverov: make writes the attributes and the getters read them
 * back under the same keys. The keys are plain strings, so the compiler does not notice when one
 * side differs; a rename has to reach the getter, make and the model together.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A rereverov of an organisation.
class RereverovModules final : public StoreEntity<RereverovModules> {
 public:
  // StoreEntity uses this name for the constructor, the insert and the fetch request, so it must
  // equal the entity's name in the model.
  static constexpr const char* kEntityName = "RereverovModules";

  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<RereverovModules> make(std::int64_t orgId, std::int32_t displayOrder,
                                                std::int64_t rereverovID, const std::string& rereverovName,
                                                std::int64_t userAccountKUID,
                                                platform::objectstore::ManagedObjectContext& context);

  std::int64_t account_kuid() const { return int64Value("account_kuid"); }
  std::int64_t rereverov_org_id() const { return int64Value("rereverov_org_id"); }
  std::int64_t rereverov_id() const { return int64Value("rereverov_id"); }
  std::optional<std::string> rereverov_name() const { return optionalText("rereverov_name"); }
  // The inherited fetchRequest() has no sort, so a caller that wants this order must ask for it.
  std::int64_t display_order() const { return int64Value("display_order"); }
};

}  // namespace searchkit
