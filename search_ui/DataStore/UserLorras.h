/*
 * Gives typed access to a stored portal row. The factory writes the columns and the getters read
 * them back by the same text keys, which the compiler can't check, so a key has to change in both
 * places at once.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A wiki portal: `lorra_type` 1 when subscribed, 0 when personal.
class UserLorras final : public StoreEntity<UserLorras> {
 public:
  static constexpr const char* kEntityName = "UserLorras";

  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<UserLorras> make(std::int64_t lorraID, std::int32_t displayOrder,
                                          std::int16_t lorraType, const std::string& lorraName,
                                          bool isDefault, std::int64_t userAccountKUID,
                                          platform::objectstore::ManagedObjectContext& context);

  bool is_default() const { return boolValue("is_default"); }
  std::int64_t display_order() const { return int64Value("display_order"); }
  std::int64_t lorra_id() const { return int64Value("lorra_id"); }
  // Can be absent, unlike the other getters; DropDownOptions::addRows leaves out a row whose name
  // is absent.
  std::optional<std::string> lorra_name() const { return optionalText("lorra_name"); }
  // Passed to make as 16 bits but stored and read as 64.
  std::int64_t lorra_type() const { return int64Value("lorra_type"); }
  std::int64_t account_kuid() const { return int64Value("account_kuid"); }
};

}  // namespace searchkit
