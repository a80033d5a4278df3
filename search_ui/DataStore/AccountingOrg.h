#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// An organisation of the accounting or the invoicing service: one shape, two tables.
template <class Entity>
class AccountingOrg : public StoreEntity<Entity> {
 public:
  // Inserts a row into the context, on its queue; never saves. `isDefault` is accepted and not kept.
  static std::shared_ptr<Entity> make(std::int64_t orgId, std::int32_t displayOrder,
                                      const std::string& orgName, bool /*isDefault*/,
                                      std::int64_t userAccountKUID,
                                      platform::objectstore::ManagedObjectContext& context) {
    auto row = StoreEntity<Entity>::insertInto(context);
    if (!row) return nullptr;
    row->setValue("org_id", orgId);
    row->setValue("display_order", std::int64_t{displayOrder});
    row->setValue("org_name", orgName);
    row->setValue("account_kuid", userAccountKUID);
    return row;
  }

  std::int64_t account_kuid() const { return this->int64Value("account_kuid"); }
  std::int64_t display_order() const { return this->int64Value("display_order"); }
  std::int64_t org_id() const { return this->int64Value("org_id"); }
  std::string org_name() const { return this->stringValue("org_name"); }
};

}  // namespace searchkit
