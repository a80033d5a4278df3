#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A module of a help-desk portal, by its 16-bit module number.
class HelpaModules final : public StoreEntity<HelpaModules> {
 public:
  static constexpr const char* kEntityName = "HelpaModules";

  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<HelpaModules> make(std::int16_t moduleID, const std::string& moduleName,
                                            std::int64_t portalID,
                                            platform::objectstore::ManagedObjectContext& context);

  std::int64_t module_id() const { return int64Value("module_id"); }
  std::optional<std::string> module_name() const { return optionalText("module_name"); }
  std::int64_t portal_id() const { return int64Value("portal_id"); }
};

}  // namespace searchkit
