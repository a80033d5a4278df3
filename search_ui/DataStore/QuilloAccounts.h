#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A mail account of the user, in the order the server lists them.
class QuilloAccounts final : public StoreEntity<QuilloAccounts> {
 public:
  static constexpr const char* kEntityName = "QuilloAccounts";

  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<QuilloAccounts> make(std::int64_t accountID, std::int32_t displayOrder,
                                              std::int32_t accountType, const std::string& displayName,
                                              const std::string& emailAddress, bool isDefault,
                                              std::int64_t userAccountKUID,
                                              platform::objectstore::ManagedObjectContext& context);

  std::int64_t account_id() const { return int64Value("account_id"); }
  std::int64_t display_order() const { return int64Value("display_order"); }
  std::int64_t account_type() const { return int64Value("account_type"); }
  std::int64_t account_kuid() const { return int64Value("account_kuid"); }
  std::optional<std::string> display_name() const { return optionalText("display_name"); }
  std::optional<std::string> email_address() const { return optionalText("email_address"); }
  bool is_default() const { return boolValue("is_default"); }
};

}  // namespace searchkit
