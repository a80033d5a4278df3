#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A service key the account may use.
class UserApps final : public StoreEntity<UserApps> {
 public:
  static constexpr const char* kEntityName = "UserApps";

  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<UserApps> make(const std::string& serviceName, const std::string& displayName,
                                        bool isSupported, bool isEnabled, std::int64_t userAccountKUID,
                                        platform::objectstore::ManagedObjectContext& context);

  std::optional<std::string> display_name() const { return optionalText("display_name"); }
  bool is_enabled() const { return boolValue("is_enabled"); }
  bool is_supported() const { return boolValue("is_supported"); }
  std::optional<std::string> service_name() const { return optionalText("service_name"); }
  std::int64_t account_kuid() const { return int64Value("account_kuid"); }
};

}  // namespace searchkit
