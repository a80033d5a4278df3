#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A contact of a user, paged in by the contacts download; suggestions find it by either order of
// its names.
class UserContacts final : public StoreEntity<UserContacts> {
 public:
  static constexpr const char* kEntityName = "UserContacts";

  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<UserContacts> make(std::int64_t contactKUID, const std::string& emailAddress,
                                            const std::string& firstName, const std::string& lastName,
                                            const std::string& nickName, std::int32_t usageCount,
                                            std::int64_t userAccountKUID,
                                            platform::objectstore::ManagedObjectContext& context);
  // A later download's values for a stored contact, the derived names included.
  void update(const std::string& emailAddress, const std::string& firstName, const std::string& lastName,
              const std::string& nickName, std::int32_t usageCount);

  std::int64_t account_kuid() const { return int64Value("account_kuid"); }
  std::int64_t contact_kuid() const { return int64Value("contact_kuid"); }
  std::string email_address() const { return stringValue("email_address"); }
  std::string first_name() const { return stringValue("first_name"); }
  std::string last_name() const { return stringValue("last_name"); }
  std::string nick_name() const { return stringValue("nick_name"); }
  std::int64_t usage_count() const { return int64Value("usage_count"); }
  std::string first_last_name() const { return stringValue("first_last_name"); }
  std::string last_first_name() const { return stringValue("last_first_name"); }
};

}  // namespace searchkit
