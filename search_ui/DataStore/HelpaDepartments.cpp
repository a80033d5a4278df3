/*
 * Creates one department row, tied to its portal only by the number in portal_id; a null insert
 * returns nullptr before any value is set.
 */
#include "search_ui/DataStore/HelpaDepartments.h"

namespace searchkit {

std::shared_ptr<HelpaDepartments> HelpaDepartments::make(
    std::int64_t deptID, const std::string& deptName, bool isDefault, std::int64_t portalID,
    platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  if (!row) return nullptr;
  row->setValue("dept_id", deptID);
  row->setValue("dept_name", deptName);
  row->setValue("is_default", isDefault);
  row->setValue("portal_id", portalID);
  return row;
}

}  // namespace searchkit
