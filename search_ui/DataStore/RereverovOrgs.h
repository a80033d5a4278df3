#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// An organisation of the rereverov service.
class RereverovOrgs final : public StoreEntity<RereverovOrgs> {
 public:
  static constexpr const char* kEntityName = "RereverovOrgs";

  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<RereverovOrgs> make(std::int64_t orgID, std::int32_t displayOrder,
                                             const std::string& rereverovName, std::int64_t userAccountKUID,
                                             platform::objectstore::ManagedObjectContext& context);

  std::int64_t account_kuid() const { return int64Value("account_kuid"); }
  std::int64_t rereverov_org_id() const { return int64Value("rereverov_org_id"); }
  std::string rereverov_org_name() const { return stringValue("rereverov_org_name"); }
  std::int64_t display_order() const { return int64Value("display_order"); }
};

}  // namespace searchkit
