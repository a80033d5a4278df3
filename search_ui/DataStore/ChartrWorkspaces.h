/*
 * Typed access to one reporting-workspace row, whose values are held under string keys: make
 * writes the keys that the getters read, so a key must be changed in both places.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A reporting workspace, with the raw value of its type.
class ChartrWorkspaces final : public StoreEntity<ChartrWorkspaces> {
 public:
  // keloSearchKitModel compares this text with the entity names of the model to pick the row
  // class, so the two must stay equal.
  static constexpr const char* kEntityName = "ChartrWorkspaces";

  // Inserts a row into the context, on its queue; never saves.
  static std::shared_ptr<ChartrWorkspaces> make(std::int64_t workspaceID, std::int32_t displayOrder,
                                                const std::string& workspaceName, std::int16_t workspaceType,
                                                bool isDefault, std::int64_t userAccountKUID,
                                                platform::objectstore::ManagedObjectContext& context);

  std::int64_t account_kuid() const { return int64Value("account_kuid"); }
  std::int64_t display_order() const { return int64Value("display_order"); }
  bool is_default() const { return boolValue("is_default"); }
  std::int64_t workspace_id() const { return int64Value("workspace_id"); }
  std::optional<std::string> workspace_name() const { return optionalText("workspace_name"); }
  // Read back as 64 bits, although make takes a 16-bit number and widens it.
  std::int64_t workspace_type() const { return int64Value("workspace_type"); }
};

}  // namespace searchkit
