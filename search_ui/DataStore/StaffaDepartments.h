#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A department of the HR service.
class StaffaDepartments final : public StoreEntity<StaffaDepartments> {
 public:
  static constexpr const char* kEntityName = "StaffaDepartments";

  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<StaffaDepartments> make(std::int64_t accountKUID, std::int64_t departmentID,
                                                 const std::string& departmentName,
                                                 platform::objectstore::ManagedObjectContext& context);

  std::int64_t account_kuid() const { return int64Value("account_kuid"); }
  std::int64_t department_id() const { return int64Value("department_id"); }
  std::string department_name() const { return stringValue("department_name"); }
};

}  // namespace searchkit
