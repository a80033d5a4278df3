#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A portal of a service that lists its portals per user (the social networks, the help-desk portals).
template <class Entity>
class ServicePortal : public StoreEntity<Entity> {
 public:
  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<Entity> make(std::int64_t portalID, std::int32_t displayOrder,
                                      const std::string& portalName, bool isDefault,
                                      std::int64_t userAccountKUID,
                                      platform::objectstore::ManagedObjectContext& context) {
    auto row = StoreEntity<Entity>::insertInto(context);
    if (!row) return nullptr;
    row->setValue("portal_id", portalID);
    row->setValue("display_order", std::int64_t{displayOrder});
    row->setValue("portal_name", portalName);
    row->setValue("is_default", isDefault);
    row->setValue("account_kuid", userAccountKUID);
    return row;
  }

  std::int64_t account_kuid() const { return this->int64Value("account_kuid"); }
  std::int64_t display_order() const { return this->int64Value("display_order"); }
  bool is_default() const { return this->boolValue("is_default"); }
  std::int64_t portal_id() const { return this->int64Value("portal_id"); }
  std::optional<std::string> portal_name() const { return this->optionalText("portal_name"); }
};

}  // namespace searchkit
