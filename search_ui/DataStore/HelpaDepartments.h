#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A department of a help-desk portal.
class HelpaDepartments final : public StoreEntity<HelpaDepartments> {
 public:
  static constexpr const char* kEntityName = "HelpaDepartments";

  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<HelpaDepartments> make(std::int64_t deptID, const std::string& deptName,
                                                bool isDefault, std::int64_t portalID,
                                                platform::objectstore::ManagedObjectContext& context);

  std::int64_t dept_id() const { return int64Value("dept_id"); }
  std::optional<std::string> dept_name() const { return optionalText("dept_name"); }
  bool is_default() const { return boolValue("is_default"); }
  std::int64_t portal_id() const { return int64Value("portal_id"); }
};

}  // namespace searchkit
