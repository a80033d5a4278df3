#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A module of an accounting or invoicing organisation: one shape, two tables.
template <class Entity>
class AccountingOrgModule : public StoreEntity<Entity> {
 public:
  // Inserts a row into the context, on its queue; never saves. `isDefault` is accepted and not kept.
  static std::shared_ptr<Entity> make(std::int64_t orgId, std::int32_t displayOrder, std::int64_t moduleId,
                                      const std::string& moduleName, bool /*isDefault*/,
                                      std::int64_t userAccountKUID,
                                      platform::objectstore::ManagedObjectContext& context) {
    auto row = StoreEntity<Entity>::insertInto(context);
    if (!row) return nullptr;
    row->setValue("org_id", orgId);
    row->setValue("display_order", std::int64_t{displayOrder});
    row->setValue("module_id", moduleId);
    row->setValue("module_name", moduleName);
    row->setValue("account_kuid", userAccountKUID);
    return row;
  }

  std::int64_t org_id() const { return this->int64Value("org_id"); }
  std::int64_t account_kuid() const { return this->int64Value("account_kuid"); }
  std::int64_t display_order() const { return this->int64Value("display_order"); }
  std::int64_t module_id() const { return this->int64Value("module_id"); }
  std::string module_name() const { return this->stringValue("module_name"); }
};

}  // namespace searchkit
