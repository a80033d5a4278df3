#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A module of the customer-relations service: the name used in queries and the name shown.
class SalixModules final : public StoreEntity<SalixModules> {
 public:
  static constexpr const char* kEntityName = "SalixModules";

  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<SalixModules> make(std::int64_t moduleID, const std::string& moduleName,
                                            const std::string& moduleQueryName,
                                            const std::string& moduleDisplayName,
                                            std::int64_t userAccountKUID,
                                            platform::objectstore::ManagedObjectContext& context);

  std::optional<std::string> module_display_name() const { return optionalText("module_display_name"); }
  std::optional<std::string> module_name() const { return optionalText("module_name"); }
  std::optional<std::string> module_query_name() const { return optionalText("module_query_name"); }
  std::int64_t account_kuid() const { return int64Value("account_kuid"); }
  std::int64_t module_id() const { return int64Value("module_id"); }
};

}  // namespace searchkit
