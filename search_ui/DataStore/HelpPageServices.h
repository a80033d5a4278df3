#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A help-page application: its server key and display name; not kept per user.
class HelpPageServices final : public StoreEntity<HelpPageServices> {
 public:
  static constexpr const char* kEntityName = "HelpPageServices";

  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<HelpPageServices> make(const std::string& serviceServerKey,
                                                const std::string& serviceName,
                                                platform::objectstore::ManagedObjectContext& context);

  std::string service_key() const { return stringValue("service_key"); }
  std::string service_name() const { return stringValue("service_name"); }
};

}  // namespace searchkit
