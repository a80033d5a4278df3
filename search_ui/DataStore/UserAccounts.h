/*
 * Describes the signed-in user's account as a row of the store, written by make and read back by
 * getters that use the same keys. Absence shows in two ways: a text getter returns an empty
 * optional, while koid() returns the number -1. The row does not enforce that it is the only one,
 * since make inserts without looking for an earlier row.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// The signed-in account: one row, its user id in `kuid`.
class UserAccounts final : public StoreEntity<UserAccounts> {
 public:
  static constexpr const char* kEntityName = "UserAccounts";

  // Inserts a row into the context, on its queue; never saves. No organisation id keeps -1.
  static std::shared_ptr<UserAccounts> make(
      std::int64_t kuid, const std::string& email, std::optional<std::int64_t> koid,
      const std::optional<std::string>& displayName, const std::optional<std::string>& firstName,
      const std::optional<std::string>& lastName, const std::string& gender,
      const std::optional<std::string>& country, const std::optional<std::string>& timezone,
      const std::optional<std::string>& language, platform::objectstore::ManagedObjectContext& context);

  std::optional<std::string> country() const { return optionalText("country"); }
  std::optional<std::string> display_name() const { return optionalText("display_name"); }
  // make always writes an email, but the getter still gives none for a row whose attribute holds
  // no text, so callers must handle both.
  std::optional<std::string> email() const { return optionalText("email"); }
  std::optional<std::string> first_name() const { return optionalText("first_name"); }
  std::optional<std::string> language() const { return optionalText("language"); }
  std::optional<std::string> last_name() const { return optionalText("last_name"); }
  std::optional<std::string> timezone() const { return optionalText("timezone"); }
  // Compare with -1 before using this as an organisation id; the return type does not show that
  // the id can be missing.
  std::int64_t koid() const { return int64Value("koid"); }
  // Several other entities hold the user's id under account_kuid, so a predicate written for them
  // does not fit this one.
  std::int64_t kuid() const { return int64Value("kuid"); }
  std::optional<std::string> gender() const { return optionalText("gender"); }
};

}  // namespace searchkit
