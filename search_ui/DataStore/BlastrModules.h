#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A module of the campaign service.
class BlastrModules final : public StoreEntity<BlastrModules> {
 public:
  static constexpr const char* kEntityName = "BlastrModules";

  // Inserts a row into the context, on its queue; never saves. `isDefault` is accepted and not kept.
  static std::shared_ptr<BlastrModules> make(std::int64_t moduleId, std::int32_t displayOrder,
                                             const std::string& moduleName, bool isDefault,
                                             std::int64_t userAccountKUID,
                                             platform::objectstore::ManagedObjectContext& context);

  std::int64_t account_kuid() const { return int64Value("account_kuid"); }
  std::int64_t display_order() const { return int64Value("display_order"); }
  std::int64_t module_id() const { return int64Value("module_id"); }
  std::string module_name() const { return stringValue("module_name"); }
};

}  // namespace searchkit
