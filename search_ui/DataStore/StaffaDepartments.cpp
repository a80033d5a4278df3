/*
 * Creates a department row; the account id comes first here, not near the end as in several
 * sibling classes, and swapping it with the department id would still compile.
 */
#include "search_ui/DataStore/StaffaDepartments.h"

namespace searchkit {

std::shared_ptr<StaffaDepartments> StaffaDepartments::make(
    std::int64_t accountKUID, std::int64_t departmentID, const std::string& departmentName,
    platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  if (!row) return nullptr;
  row->setValue("account_kuid", accountKUID);
  row->setValue("department_id", departmentID);
  row->setValue("department_name", departmentName);
  return row;
}

}  // namespace searchkit
